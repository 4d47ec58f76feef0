// live_main.cpp -- runs the live tests with the real timer, keyboard, display and mixer (under
// Xvfb).
#include <gtest/gtest.h>
#include "live_system.h"

int main(int argc, char **argv)
{
   testing::InitGoogleTest(&argc, argv);
   if (GTEST_FLAG_GET(list_tests))  // test discovery at build time needs nothing brought up
      return RUN_ALL_TESTS();
   if (!start_live_system())
      return 1;
   return RUN_ALL_TESTS();
}
