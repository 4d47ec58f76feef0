// unit_main.cpp -- runs the unit tests with Allegro up but no system driver: memory bitmaps only.
#include <allegro.h>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
   testing::InitGoogleTest(&argc, argv);
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
      return 1;
   set_color_depth(8);
   return RUN_ALL_TESTS();
}
