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
