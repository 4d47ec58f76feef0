// Tests of the player's cue on marked ground, drawn by the real play picture with the real
// archives: where it shows, when, and that it changes nothing else of the picture.
#include <allegro.h>
#include <gtest/gtest.h>
#include <vector>
#include "play/game.h"
#include "real_game.h"
#include "shell/preferences.h"

namespace {

class DangerCue : public RealGame {
protected:
   void TearDown() override
   {
      danger_cue = 0;
      RealGame::TearDown();
   }

   // The play picture of this moment, with the cue chosen or not; the clock held where the glow
   // is lit.
   static std::vector<unsigned char> picture(int cue)
   {
      danger_cue = cue;
      timer_ticks = 0;
      play_render();
      std::vector<unsigned char> pixels;
      for (int y = 0; y < BUFFER_HEIGHT; y++)
         pixels.insert(pixels.end(), back_buffer->line[y], back_buffer->line[y] + BUFFER_WIDTH);
      return pixels;
   }

   // The pixels that differ between the two pictures lie in the rectangle, and some do.
   static void expect_changes_only_within(int left, int top, int right, int bottom)
   {
      const std::vector<unsigned char> with = picture(1), without = picture(0);
      int changed = 0;
      for (int y = 0; y < BUFFER_HEIGHT; y++)
         for (int x = 0; x < BUFFER_WIDTH; x++)
            if (with[y * BUFFER_WIDTH + x] != without[y * BUFFER_WIDTH + x]) {
               changed++;
               ASSERT_TRUE(x >= left && x <= right && y >= top && y <= bottom)
                  << "changed at " << x << ", " << y;
            }
      EXPECT_GT(changed, 20) << "the cue does not show";
   }
};

TEST_F(DangerCue, ShowsFromTheFirstTickOnMarkedGroundAroundThePlayerAlone)
{
   start_game();
   player->x = player->y = 100;
   current_map->mark_at(108, 104);  // under the player's feet
   EXPECT_EQ(picture(1), picture(0)) << "nothing to show before the first tick there";
   play_update();
   ASSERT_EQ(marked_ticks, 1);
   // The figure's cell, a pixel around it for the glow, and the meter over the head.
   expect_changes_only_within(99, 100 - 22, 116, 100 + 8);

   for (int t = 0; t < 30; t++)
      play_update();
   ASSERT_EQ(marked_ticks, 31);
   expect_changes_only_within(99, 100 - 22, 116, 100 + 8);
}

// Whether the glow is lit at this tick: the cue changes pixels around the figure, below its meter.
static bool glow_lit(int tick)
{
   timer_ticks = tick;
   danger_cue = 1;
   play_render();
   BITMAP *with = create_bitmap(BUFFER_WIDTH, BUFFER_HEIGHT);
   blit(back_buffer, with, 0, 0, 0, 0, BUFFER_WIDTH, BUFFER_HEIGHT);
   danger_cue = 0;
   play_render();
   const int x = static_cast<int>(player->x), y = static_cast<int>(player->y);
   int changed = 0;
   for (int row = y - 16; row <= y + 8; row++)
      for (int column = x - 1; column <= x + 16; column++)
         changed += getpixel(with, column, row) != getpixel(back_buffer, column, row);
   destroy_bitmap(with);
   return changed > 0;
}

// Ticks from one lighting of the glow to the next.
static int flash_period()
{
   int first = -1;
   for (int tick = 1; tick < 100; tick++)
      if (glow_lit(tick) && !glow_lit(tick - 1)) {
         if (first >= 0)
            return tick - first;
         first = tick;
      }
   return 0;
}

// The glow flashes faster as the time on marked ground runs out: a flash of 20 ticks at first,
// one of at most 5 on the last tick before death, and never slower than the tick before.
TEST_F(DangerCue, FlashesFasterAsDeathNears)
{
   start_game();
   player->x = player->y = 100;
   current_map->mark_at(108, 104);
   play_update();
   int last = 1000;
   for (int ticks : {1, 10, 25, 40, 49}) {
      marked_ticks = ticks;
      const int period = flash_period();
      EXPECT_LE(period, last) << "at " << ticks << " ticks";
      if (ticks == 1) {
         EXPECT_EQ(period, 20);
      }
      if (ticks == 49) {
         EXPECT_LE(period, 5);
         EXPECT_GE(period, 4);
      }
      last = period;
   }
}

TEST_F(DangerCue, GoneOnceTheTimeIsBackToNothingAndWhileDying)
{
   start_game();
   player->x = player->y = 100;
   current_map->mark_at(108, 104);
   for (int t = 0; t < 10; t++)
      play_update();
   player->x = 180;  // off the marked tile: the count falls back a tick at a time
   for (int t = 0; t < 9; t++)
      play_update();
   ASSERT_EQ(marked_ticks, 1);
   EXPECT_NE(picture(1), picture(0));
   play_update();
   ASSERT_EQ(marked_ticks, 0);
   EXPECT_EQ(picture(1), picture(0));

   marked_ticks = 20;
   player->kill();
   EXPECT_EQ(picture(1), picture(0)) << "a dying player shows its death, not the cue";
}

}  // namespace
