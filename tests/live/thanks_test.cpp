// Tests of the closing card: the darkened title picture and what ends the card.
#include <allegro.h>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include "deadline.h"
#include "screens/thanks.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/state.h"
#include "stand_in_gfx.h"

namespace {

// Processor time the card must be seen spinning in its wait before the last tick comes: ample for
// a card that would end sooner to have ended, however the threads are scheduled.
const std::chrono::milliseconds SPIN_PROOF(2);

class Thanks : public testing::Test {
protected:
   StandInGfx gfx;
   StandInBuffer buffer;
   BITMAP *picture = nullptr;
   std::atomic<int> stage{0};      // how far the scripted keys have gone
   std::atomic<bool> done{false};  // the card has returned

   void SetUp() override
   {
      PALETTE pal;
      for (int i = 0; i < 256; i++)
         pal[i].r = pal[i].g = pal[i].b = i / 4;
      create_light_table(&light_table, pal, 0, 0, 0, nullptr);
      picture = gfx.bitmap(GFX_TITLE, 320, 240);
      for (int x = 0; x < 320; x++)
         for (int y = 0; y < 240; y++)
            putpixel(picture, x, y, (x + 7 * y) % 256);
      gfx.put(GFX_FONT_TEXT, font);
      key[KEY_ESC] = key[KEY_SPACE] = key[KEY_ENTER] = 0;
      logic_ticks = 1000;  // the card starts its own clock: 0 means it is up
   }
   void TearDown() override { key[KEY_ESC] = key[KEY_SPACE] = key[KEY_ENTER] = 0; }

   // Whether the card came up (started its clock) within the deadline.
   static bool card_came_up()
   {
      return wait_until([] { return logic_ticks == 0; });
   }
   // Ends a card that did not end as it should, by its clock.
   void run_out_the_clock()
   {
      key[KEY_ESC] = 0;
      while (!done)
         tick_callback();
   }
};

// ESC still held from the menu does not end the card: it must be let go and pressed again.
TEST_F(Thanks, HeldEscapeMustBeReleasedAndPressedAgain)
{
   key[KEY_ESC] = 1;
   bool came_up = false;
   std::thread keys([this, &came_up] {
      came_up = card_came_up();
      if (came_up) {
         for (int i = 0; i < 100; i++)  // the time ESC is held counts, but does not end the card
            tick_callback();
         // Let go and press again until the card has seen both, however slowly it runs.
         const auto deadline = std::chrono::steady_clock::now() + WAIT_LIMIT;
         while (!done && std::chrono::steady_clock::now() < deadline) {
            key[KEY_ESC] = 0;
            stage = 1;
            std::this_thread::yield();
            stage = 2;
            key[KEY_ESC] = 1;
            std::this_thread::yield();
         }
      }
      // A card that never answers ESC is ended by its clock instead, and the test fails.
      run_out_the_clock();
   });
   thanks_screen();
   done = true;
   const int ended_at = logic_ticks;
   keys.join();
   ASSERT_TRUE(came_up) << "the card did not start its clock";
   EXPECT_EQ(stage, 2) << "ended before ESC was let go and pressed again";
   EXPECT_EQ(ended_at, 100) << "ended by the key, on the clock that ran while ESC was held";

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

// Keys other than ESC leave the card up; its clock ends it 250 ticks after it was shown, not one
// sooner or later. The clock is raised one tick at a time, and the card is seen spinning at 249.
TEST_F(Thanks, OtherKeysDoNotShortenTheCardItsClockEndsItAt250)
{
   key[KEY_SPACE] = key[KEY_ENTER] = 1;
   const ThreadClock card_clock;  // this thread shows the card
   bool came_up = false, up_at_249 = false, ended_at_250 = false;
   std::thread clock([&] {
      came_up = card_came_up();
      if (came_up) {
         for (int i = 0; i < 249; i++)
            tick_callback();
         const auto spun_from = card_clock.used();
         wait_until([&] { return done || card_clock.used() - spun_from >= SPIN_PROOF; });
         up_at_249 = !done;
         tick_callback();
         ended_at_250 = wait_until([this] { return done.load(); });
      }
      run_out_the_clock();
   });
   thanks_screen();
   const int ended_at = logic_ticks;
   done = true;
   clock.join();
   ASSERT_TRUE(came_up) << "the card did not start its clock";
   EXPECT_TRUE(up_at_249) << "ended before its time";
   EXPECT_TRUE(ended_at_250) << "still up at 250 ticks";
   EXPECT_EQ(ended_at, 250);
}

}  // namespace
