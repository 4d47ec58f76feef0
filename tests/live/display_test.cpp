// Tests of the display-mode switch on a real (virtual) display, and of switches that fail.
#include <allegro.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "scratch_dir.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/settings.h"
#include "stand_in_gfx.h"

namespace {

// A palette with every entry different, as the game palette for one test.
class GamePalette {
public:
   GamePalette()
   {
      for (int i = 0; i < 256; i++) {
         pal[i].r = i % 64;
         pal[i].g = 63 - i % 64;
         pal[i].b = (i / 4) % 64;
      }
      gfx.put(GFX_GAME_PAL, pal);
   }
   bool is_set() const
   {
      PALETTE now;
      get_palette(now);
      for (int i = 0; i < 256; i++)
         if (now[i].r != pal[i].r || now[i].g != pal[i].g || now[i].b != pal[i].b)
            return false;
      return true;
   }

private:
   PALETTE pal;
   StandInGfx gfx;
};

// The library shows its messages with xmessage, which waits for a click: a stand-in first on
// PATH writes each message into a file and answers at once.
class MessageBoxes {
public:
   MessageBoxes() : saved_path_(std::getenv("PATH"))
   {
      std::filesystem::create_directory("bin");
      std::ofstream("bin/xmessage")
         << "#!/bin/sh\nfor last; do :; done\n"
            "printf '%s|' \"$last\" >> \"$(dirname \"$0\")/../messages\"\n";
      std::filesystem::permissions("bin/xmessage", std::filesystem::perms::owner_all);
      setenv("PATH", (std::filesystem::absolute("bin").string() + ":" + saved_path_).c_str(), 1);
   }
   ~MessageBoxes() { setenv("PATH", saved_path_.c_str(), 1); }
   std::string shown() const { return read_text("messages"); }

private:
   std::string saved_path_;
};

// Puts the first window back for the tests that follow, whatever a test did to the display.
class Display : public testing::Test {
protected:
   ScratchDir dir;
   GamePalette palette;

   void TearDown() override
   {
      set_config_string("graphics", "gfx_card", nullptr);
      set_color_depth(8);
      set_display_lost_handler(nullptr);
      windowed = 1;
      if (!gfx_driver || !gfx_driver->windowed)
         open_display(1);
   }
};

TEST_F(Display, ToggleTwiceReturnsToTheFirstModeRestoringThePaletteEachTime)
{
   windowed = 1;
   for (int expected : {0, 1}) {
      set_palette(black_palette);
      EXPECT_TRUE(toggle_display_mode());
      EXPECT_EQ(windowed, expected);
      EXPECT_EQ(gfx_driver->windowed != 0, expected != 0) << gfx_driver->name;
      EXPECT_EQ(SCREEN_W, 640);
      EXPECT_TRUE(palette.is_set());
   }
}

// Full screen cannot be opened (the configured card needs an extension this display lacks): the
// switch says so, goes back to the window that worked and keeps it as the setting, so that the
// next start does not fail on a saved mode that cannot be opened.
TEST_F(Display, FailedSwitchGoesBackToTheWindowAndKeepsIt)
{
   MessageBoxes boxes;
   windowed = 1;
   set_config_id("graphics", "gfx_card", AL_ID('D', 'G', 'A', '2'));
   set_palette(black_palette);
   EXPECT_FALSE(toggle_display_mode());
   EXPECT_EQ(windowed, 1);
   ASSERT_NE(gfx_driver, nullptr);
   EXPECT_TRUE(gfx_driver->windowed) << gfx_driver->name;
   EXPECT_EQ(SCREEN_W, 640);
   EXPECT_TRUE(palette.is_set());
   EXPECT_EQ(boxes.shown(), "Mirefen:\nFailed to enter gfx mode.\n|");
   EXPECT_EQ(read_text("log.txt"), "  *** failed\n");
}

int lost_displays = 0;
void count_lost_display()
{
   lost_displays++;
}

// Neither mode can be opened (no card offers this colour depth): the display service reports the
// lost display to the handler that start-up registers, once.
TEST_F(Display, NoModeAtAllCallsTheLostDisplayHandler)
{
   MessageBoxes boxes;
   lost_displays = 0;
   set_display_lost_handler(count_lost_display);
   windowed = 1;
   set_color_depth(7);
   EXPECT_FALSE(toggle_display_mode());
   EXPECT_EQ(lost_displays, 1);
   EXPECT_EQ(windowed, 1);
   EXPECT_EQ(read_text("log.txt"), "  *** failed\n  *** failed\n");
}

}  // namespace
