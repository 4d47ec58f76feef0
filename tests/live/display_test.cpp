// Tests of the display-mode switch on a real (virtual) display, and of switches that fail.
#include <allegro.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "scratch_dir.h"
#include "shown_palette.h"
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
   bool is_set() const { return palette_is(pal); }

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
      display_scale = DEFAULT_SCALE;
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

// Each pixel of the screen holds the pixel of the picture under it, at the window's scale.
::testing::AssertionResult screen_shows(BITMAP *picture)
{
   const int scale = SCREEN_W / picture->w;
   for (int y = 0; y < SCREEN_H; y++)
      for (int x = 0; x < SCREEN_W; x++)
         if (getpixel(screen, x, y) != getpixel(picture, x / scale, y / scale))
            return ::testing::AssertionFailure() << "screen pixel " << x << "," << y;
   return ::testing::AssertionSuccess();
}

// Frames after the first put on the screen only what changed; the screen must then show exactly
// what a whole frame would, wherever the changes are: single pixels at the corners and edges, a
// run of rows, and nothing at all.
TEST_F(Display, FramesPutOnlyTheirChangesYetShowTheWholePicture)
{
   StandInBuffer buffer;
   display_scale = 3;
   ASSERT_TRUE(open_display(1));
   for (int y = 0; y < BUFFER_HEIGHT; y++)
      for (int x = 0; x < BUFFER_WIDTH; x++)
         putpixel(back_buffer, x, y, (x * 7 + y * 13) & 0xFF);
   present_frame(back_buffer);
   EXPECT_TRUE(screen_shows(back_buffer));

   const int corners[][2] = {{0, 0}, {319, 0}, {0, 239}, {319, 239}, {160, 120}, {161, 120}};
   for (const auto &p : corners)
      putpixel(back_buffer, p[0], p[1], 255 - getpixel(back_buffer, p[0], p[1]));
   present_frame(back_buffer);
   EXPECT_TRUE(screen_shows(back_buffer));

   rectfill(back_buffer, 20, 50, 300, 90, 9);
   hline(back_buffer, 5, 91, 6, 200);
   present_frame(back_buffer);
   EXPECT_TRUE(screen_shows(back_buffer));
   present_frame(back_buffer);
   EXPECT_TRUE(screen_shows(back_buffer));

   // The screen cleared behind the picture's back, or a new window: the next frame comes whole.
   clear_screen();
   present_frame(back_buffer);
   EXPECT_TRUE(screen_shows(back_buffer));
   display_scale = DEFAULT_SCALE;
   ASSERT_TRUE(open_display(1));
   present_frame(back_buffer);
   EXPECT_TRUE(screen_shows(back_buffer));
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
