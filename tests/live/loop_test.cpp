// Tests of the main loop's states and tick arithmetic, with the real keyboard and display.
#include <allegro.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include "deadline.h"
#include "scratch_dir.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/loop.h"
#include "shell/state.h"
#include "stand_in_gfx.h"

class Loop : public testing::Test {
protected:
   ScratchDir dir;
   PALETTE pal;
   StandInGfx gfx;
   StandInBuffer buffer;

   void SetUp() override
   {
      for (int i = 0; i < 256; i++)
         pal[i].r = pal[i].g = pal[i].b = i / 4;
      gfx.put(GFX_GAME_PAL, pal);
      game_state = NO_STATE;
      logic_ticks = 0;
      timer_ticks = 0;
   }
};

TEST_F(Loop, PassingStateEntersTheTitleAndFadesItsFirstFrameIn)
{
   gfx.bitmap(GFX_TITLE, BUFFER_WIDTH, BUFFER_HEIGHT);
   gfx.bitmap(GFX_MARKER, 8, 8);
   gfx.put(GFX_FONT_MENU, font);
   gfx.put(GFX_FONT_SMALL, font);
   set_palette(black_palette);
   set_game_state(GOTO_TITLE);
   logic_ticks = 1;
   loop_pass();
   EXPECT_EQ(game_state, TITLE);
   EXPECT_EQ(logic_ticks, 0);
   EXPECT_EQ(read_text("log.txt"),
             "\n Switching state to GOTO_TITLE\n\n Switching state to TITLE\n");

   // The frame is presented and then faded in from black to the game palette.
   PALETTE now;
   get_palette(now);
   for (int i = 0; i < 256; i++)
      ASSERT_TRUE(now[i].r == pal[i].r && now[i].g == pal[i].g && now[i].b == pal[i].b) << i;
}

TEST_F(Loop, QuitWorksOffEveryPendingTickThenEnds)
{
   game_state = QUIT;
   logic_ticks = 5;
   EXPECT_EQ(loop_pass(), 0);
   EXPECT_EQ(logic_ticks, 0);
   EXPECT_EQ(game_state, QUIT);
}

// A step that reset the tick count (a pause, a level start) leaves it at -1: the loop then waits
// for two further ticks before the next step.
TEST_F(Loop, AfterAResetTheNextStepWaitsForTwoTicks)
{
   logic_ticks = -1;
   loop_pass();
   EXPECT_EQ(logic_ticks, -1);
   tick_callback();
   loop_pass();
   EXPECT_EQ(logic_ticks, 0);
   tick_callback();
   loop_pass();
   EXPECT_EQ(logic_ticks, 0);  // one step ran and took the tick
   EXPECT_EQ(timer_ticks, 2);
}

// While F1 is held the game stands still and the time it was held is dropped: the three pending
// ticks are worked off, the ten that came meanwhile are not, and the clock resumes where it was.
TEST_F(Loop, ScreenshotKeyDropsTheTimeItWasHeld)
{
   logic_ticks = 3;
   timer_ticks = 40;
   key[KEY_F1] = 1;
   // Ticks come while the key is held, once the shot is saved (the step has read the clocks).
   // Without the shot the key is let go at the deadline, for the step to end.
   bool saved = false;
   std::thread holder([&saved] {
      saved = wait_until([] { return std::filesystem::exists("mirefen_000.bmp"); });
      if (saved)
         for (int i = 0; i < 10; i++)
            tick_callback();
      key[KEY_F1] = 0;
   });
   loop_pass();
   holder.join();
   ASSERT_TRUE(saved) << "no mirefen_000.bmp while F1 was held";
   EXPECT_EQ(logic_ticks, 0);
   EXPECT_EQ(timer_ticks, 40);
   EXPECT_TRUE(std::filesystem::exists("mirefen_000.bmp"));
   EXPECT_FALSE(std::filesystem::exists("mirefen_001.bmp"));
}
