// live_main.cpp -- runs the live tests with the real timer, keyboard, display and mixer (under
// Xvfb).
#include <allegro.h>
#include <gtest/gtest.h>
#include <cstdio>

int main(int argc, char **argv)
{
   testing::InitGoogleTest(&argc, argv);
   if (GTEST_FLAG_GET(list_tests))  // test discovery at build time needs nothing brought up
      return RUN_ALL_TESTS();
   if (allegro_init() != 0 || install_timer() != 0) {
      std::fprintf(stderr, "live tests: no Allegro system (is there a display?)\n");
      return 1;
   }
   set_color_depth(8);
   reserve_voices(64, 0);
   if (install_sound(DIGI_AUTODETECT, MIDI_NONE, NULL) != 0)
      std::fprintf(stderr, "live tests: no sound: %s\n", allegro_error);
   if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) {
      std::fprintf(stderr, "live tests: no display: %s\n", allegro_error);
      return 1;
   }
   install_keyboard();
   return RUN_ALL_TESTS();
}
