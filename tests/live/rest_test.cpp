// Tests of resting between ticks: the loop gives the processor back and still keeps the pace of
// the 50 Hz timer, on a real game.
#include <allegro.h>
#include <gtest/gtest.h>
#include <ctime>
#include "play/game.h"
#include "real_game.h"
#include "shell/loop.h"

namespace {

// Processor time of the calling thread, in seconds.
double thread_seconds()
{
   timespec t;
   clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
   return t.tv_sec + t.tv_nsec / 1e9;
}

double wall_seconds()
{
   timespec t;
   clock_gettime(CLOCK_MONOTONIC, &t);
   return t.tv_sec + t.tv_nsec / 1e9;
}

int game_steps()
{
   return 51 * play_seconds + second_ticks;  // the HUD clock moves every 51 steps
}

// The game's own 20 ms timer, running for one test.
class Resting : public RealGame {
protected:
   void SetUp() override
   {
      RealGame::SetUp();
      install_int(tick_callback, TICK_MS);
   }
   void TearDown() override
   {
      remove_int(tick_callback);
      rest_when_idle = 0;
      RealGame::TearDown();
   }
};

// Runs the main loop on the running game for this many ticks of the timer: checks that every
// tick became one step; returns the share of the time the main thread was busy.
double busy_share_of_play(int ticks)
{
   const int first_step = game_steps();
   const int first_tick = timer_ticks;
   const int first_pending = logic_ticks;
   const double cpu = thread_seconds(), wall = wall_seconds();
   while (timer_ticks - first_tick < ticks) {
      loop_pass();
      if (wall_seconds() - wall > 30.0) {
         ADD_FAILURE() << "the timer does not run";
         return 1.0;
      }
   }
   const double busy = (thread_seconds() - cpu) / (wall_seconds() - wall);
   // The timer may tick between two readings of its counters: one off either way.
   const int ticked = timer_ticks - first_tick, pending = logic_ticks - first_pending;
   EXPECT_NEAR(game_steps() - first_step, ticked - pending, 2);
   return busy;
}

// Play with resting on keeps the pace of the timer as spinning does, and keeps the main thread
// busy for a small part of the time that spinning takes (however loaded the machine is).
TEST_F(Resting, GameKeepsThePaceOfTheTimerAndGivesTheProcessorBack)
{
   start_game();
   const double spinning = busy_share_of_play(50);
   rest_when_idle = 1;
   const double resting = busy_share_of_play(150);
   EXPECT_LT(resting, spinning / 3) << "the loop spun instead of resting";
}

}  // namespace
