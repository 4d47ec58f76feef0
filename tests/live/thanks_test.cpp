// Tests of the closing card: the darkened title picture and what ends the card.
#include <allegro.h>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include "screens/thanks.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/state.h"

namespace {

class Thanks : public testing::Test {
protected:
   DATAFILE objects[GFX_TILES + 2] = {};
   BITMAP *picture = nullptr;
   std::atomic<int> stage{0};  // how far the scripted keys and clock have gone

   void SetUp() override
   {
      PALETTE pal;
      for (int i = 0; i < 256; i++)
         pal[i].r = pal[i].g = pal[i].b = i / 4;
      create_light_table(&light_table, pal, 0, 0, 0, nullptr);
      picture = create_bitmap(320, 240);
      for (int x = 0; x < 320; x++)
         for (int y = 0; y < 240; y++)
            putpixel(picture, x, y, (x + 7 * y) % 256);
      objects[GFX_TITLE].dat = picture;
      objects[GFX_FONT_TEXT].dat = font;
      objects[GFX_TILES + 1].type = DAT_END;
      gfx_data = objects;
      back_buffer = create_bitmap(320, 240);
      key[KEY_ESC] = key[KEY_SPACE] = key[KEY_ENTER] = 0;
   }
   void TearDown() override
   {
      key[KEY_ESC] = key[KEY_SPACE] = key[KEY_ENTER] = 0;
      destroy_bitmap(back_buffer);
      back_buffer = nullptr;
      gfx_data = nullptr;
      destroy_bitmap(picture);
   }

   static void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }
};

// ESC still held from the menu does not end the card: it must be let go and pressed again.
TEST_F(Thanks, HeldEscapeMustBeReleasedAndPressedAgain)
{
   key[KEY_ESC] = 1;
   std::thread keys([this] {
      pause();
      stage = 1;
      key[KEY_ESC] = 0;
      pause();
      stage = 2;
      key[KEY_ESC] = 1;
   });
   thanks_screen();
   EXPECT_EQ(stage, 2);
   EXPECT_LT(logic_ticks, 250) << "ended by the key, not the clock";
   keys.join();

   // The title picture at light level 52, with the three lines of text on it.
   for (int y = 0; y < 240; y++)
      for (int x = 0; x < 320; x++) {
         const bool text_rows =
            (y >= 100 && y < 108) || (y >= 130 && y < 138) || (y >= 150 && y < 158);
         if (!text_rows) {
            ASSERT_EQ(getpixel(back_buffer, x, y), light_table.data[52][getpixel(picture, x, y)])
               << x << "," << y;
         }
      }
   int text = 0;
   for (int y : {100, 130, 150})
      for (int x = 0; x < 320; x++)
         for (int row = y; row < y + 8; row++)
            text +=
               getpixel(back_buffer, x, row) != light_table.data[52][getpixel(picture, x, row)];
   EXPECT_GT(text, 3 * 50);
}

// Keys other than ESC leave the card up; its clock ends it at 250 ticks after it was shown.
TEST_F(Thanks, OtherKeysDoNotShortenTheCard)
{
   key[KEY_SPACE] = key[KEY_ENTER] = 1;
   std::thread clock([this] {
      pause();
      stage = 1;
      for (int i = 0; i < 300; i++)
         tick_callback();
   });
   thanks_screen();
   EXPECT_EQ(stage, 1);
   EXPECT_GE(logic_ticks, 250);
   clock.join();
}

}  // namespace
