// desktop_picture_test.cpp -- the desktop full screen's picture: its scale and place on monitors of
// many shapes, and bars that stay black under every palette the game sets.
#include <allegro.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "gfx_data.h"
#include "shell/display.h"

namespace {

// The largest whole scale that fits, at least 1, centred (a picture larger than a tiny monitor
// is cut evenly on both sides).
TEST(DesktopPicture, LargestWholeScaleCentredOnTheMonitor)
{
   struct Case {
      int width, height;
      PicturePlace place;
   } cases[] = {
      {1920, 1080, {320, 60, 1280, 960}}, {1280, 1024, {0, 32, 1280, 960}},
      {1366, 768, {203, 24, 960, 720}},   {3840, 2160, {480, 0, 2880, 2160}},
      {2560, 1080, {640, 60, 1280, 960}}, {1080, 1920, {60, 600, 960, 720}},
      {640, 480, {0, 0, 640, 480}},       {320, 240, {0, 0, 320, 240}},
      {300, 200, {-10, -20, 320, 240}},
   };
   for (const Case &c : cases) {
      const PicturePlace p = desktop_picture_place(c.width, c.height);
      EXPECT_EQ((std::vector<int>{p.x, p.y, p.width, p.height}),
                (std::vector<int>{c.place.x, c.place.y, c.place.width, c.place.height}))
         << c.width << "x" << c.height;
   }
}

// The bars are colour 0 and are drawn once: they are black only if entry 0 is black in every
// palette set while they show, the game palette as stored (the first splash comes before start-up
// makes entry 0 black) and the second splash's own; fades only darken them.
TEST(DesktopPicture, ColourZeroIsBlackInEveryStoredPalette)
{
   packfile_password(MIREFEN_ARCHIVE_PASSWORD);
   DATAFILE *data = load_datafile((std::string(MIREFEN_BINARY_DIR) + "/data/gfx.dat").c_str());
   packfile_password(nullptr);
   ASSERT_NE(data, nullptr);
   for (int index : {GFX_GAME_PAL, GFX_SPLASH_PAL}) {
      const RGB &zero = static_cast<RGB *>(data[index].dat)[0];
      EXPECT_EQ((std::vector<int>{zero.r, zero.g, zero.b}), (std::vector<int>{0, 0, 0}))
         << "palette object " << index;
   }
   unload_datafile(data);
}

}  // namespace
