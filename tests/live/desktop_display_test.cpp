// desktop_display_test.cpp -- the desktop full screen on a 1920x1080 virtual display without a
// window manager: the picture at its place inside the bars, frame after frame; the keyboard and
// the pointer left to the desktop; and the window given back at its scale.
#include <allegro.h>
#include <gtest/gtest.h>
#include "scratch_dir.h"
#include "shell/display.h"
#include "shell/settings.h"
#include "stand_in_gfx.h"
// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

class DesktopDisplay : public testing::Test {
protected:
   ScratchDir dir;
   StandInBuffer buffer;
   StandInGfx gfx;
   PALETTE palette;

   void SetUp() override
   {
      get_palette(palette);
      gfx.put(GFX_GAME_PAL, palette);
      desktop_fullscreen = 1;
   }
   void TearDown() override
   {
      desktop_fullscreen = 0;
      display_scale = DEFAULT_SCALE;
      windowed = 1;
   }
};

// Each pixel of the screen: the picture's pixel under it inside `place`, colour 0 (the bars)
// outside it.
::testing::AssertionResult screen_shows(BITMAP *picture, const PicturePlace &place)
{
   const int scale = place.width / picture->w;
   for (int y = 0; y < SCREEN_H; y++)
      for (int x = 0; x < SCREEN_W; x++) {
         const bool inside =
            x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
         const int expected =
            inside ? getpixel(picture, (x - place.x) / scale, (y - place.y) / scale) : 0;
         if (getpixel(screen, x, y) != expected)
            return ::testing::AssertionFailure()
                   << "screen pixel " << x << "," << y << (inside ? " (picture)" : " (bar)");
      }
   return ::testing::AssertionSuccess();
}

// The window covers the whole 1920x1080 monitor with no change of mode; frames after the first put
// only what changed, at the picture's place x4, and never touch the bars drawn on entering.
TEST_F(DesktopDisplay, FramesPutOnlyTheirChangesAtThePicturesPlaceInsideTheBars)
{
   ASSERT_TRUE(open_display(0));
   ASSERT_TRUE(gfx_driver && gfx_driver->windowed);
   ASSERT_EQ(SCREEN_W, 1920);
   ASSERT_EQ(SCREEN_H, 1080);
   const PicturePlace place = desktop_picture_place(SCREEN_W, SCREEN_H);
   for (int y = 0; y < BUFFER_HEIGHT; y++)
      for (int x = 0; x < BUFFER_WIDTH; x++)
         putpixel(back_buffer, x, y, 1 + (x * 7 + y * 13) % 255);
   present_frame(back_buffer);
   EXPECT_TRUE(screen_shows(back_buffer, place));

   const int corners[][2] = {{0, 0}, {319, 0}, {0, 239}, {319, 239}, {160, 120}, {161, 120}};
   for (const auto &p : corners)
      putpixel(back_buffer, p[0], p[1], 255 - getpixel(back_buffer, p[0], p[1]));
   present_frame(back_buffer);
   EXPECT_TRUE(screen_shows(back_buffer, place));

   rectfill(back_buffer, 20, 50, 300, 90, 9);
   hline(back_buffer, 5, 91, 6, 200);
   present_frame(back_buffer);
   EXPECT_TRUE(screen_shows(back_buffer, place));

   clear_screen();
   present_frame(back_buffer);
   EXPECT_TRUE(screen_shows(back_buffer, place));
}

// Whether the pointer's image, where it is now, shows nothing at all.
bool pointer_is_hidden(Display *x)
{
   XFixesCursorImage *image = XFixesGetCursorImage(x);
   if (!image)
      return false;
   bool hidden = true;
   for (int i = 0; i < image->width * image->height; i++)
      hidden = hidden && (image->pixels[i] >> 24) == 0;  // no pixel with any alpha
   XFree(image);
   return hidden;
}

// From a window at 3x to the desktop full screen and back. Meanwhile another program can grab the
// keyboard (the desktop's own keys keep working) and the pointer shows nothing over the picture;
// back in a window the scale is 3 again.
TEST_F(DesktopDisplay, LeavesKeyboardAndPointerFreeAndGivesTheWindowBackAtItsScale)
{
   display_scale = 3;
   windowed = 1;
   ASSERT_TRUE(open_display(1));
   ASSERT_TRUE(toggle_display_mode());
   EXPECT_EQ(windowed, 0);
   EXPECT_EQ(SCREEN_W, 1920);

   Display *other = XOpenDisplay(nullptr);
   ASSERT_NE(other, nullptr);
   const Window root = DefaultRootWindow(other);
   EXPECT_EQ(XGrabKeyboard(other, root, False, GrabModeAsync, GrabModeAsync, CurrentTime),
             GrabSuccess);
   XUngrabKeyboard(other, CurrentTime);
   XWarpPointer(other, None, root, 0, 0, 0, 0, 960, 540);
   XSync(other, False);
   EXPECT_TRUE(pointer_is_hidden(other));
   XCloseDisplay(other);

   ASSERT_TRUE(toggle_display_mode());
   EXPECT_EQ(windowed, 1);
   EXPECT_TRUE(gfx_driver && gfx_driver->windowed);
   EXPECT_EQ(SCREEN_W, 960);
   EXPECT_EQ(SCREEN_H, 720);
}

}  // namespace
