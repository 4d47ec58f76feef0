// A long run of the real game on the real archives, timer, keyboard and mixer: a restless player
// walks, pauses, resumes, quits, dies and starts again, tick after tick. Run under the sanitizers
// it shows that nothing faults or leaks; throughout, the actor list stays within what the rules
// for frogs and bouncers allow. MIREFEN_SOAK_TICKS sets its length (an hour is 180000).
#include <allegro.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include "deadline.h"
#include "play/game.h"
#include "real_game.h"

namespace {

int soak_ticks()
{
   const char *ticks = std::getenv("MIREFEN_SOAK_TICKS");
   return ticks ? std::atoi(ticks) : 20000;
}

// Holds a key through one tick whose step waits for it to be let go: a second hand lets go once
// the game has logged the line that says it is waiting, or at the deadline, failing the test.
void press_through_wait(int scancode, const std::string &line)
{
   const int before = times_logged(line);
   key[scancode] = 1;
   bool heard = false;
   std::thread hand([&] {
      heard = wait_until([&] { return times_logged(line) > before; });
      key[scancode] = 0;
   });
   play_update();
   hand.join();
   EXPECT_TRUE(heard) << "no \"" << line << "\" while the key was held";
}

// The most frogs a game of this many ticks can have made: none in its first 150 ticks, then each
// one after a wait of 200 + 10 x the count.
int most_frogs(int ticks)
{
   int frogs = 1, next = 150;
   while (next <= ticks) {
      frogs++;
      next += 200 + 10 * (frogs - 1);
   }
   return frogs;
}

class PlaySoak : public RealGame {
protected:
   std::mt19937 chance{2026};
   int game_ticks = 0;
   int games = 0;
   size_t most_actors = 0;

   bool one_in(int n) { return std::uniform_int_distribution<int>(0, n - 1)(chance) == 0; }

   void next_game()
   {
      std::srand(7 + games);
      start_game();
      game_ticks = 1;  // start_level runs the first tick
      games++;
   }

   // What the player does in this tick: now and then a pause, left again with any key or with
   // ESC; after game over, sooner or later SPACE.
   void act()
   {
      if (pause_ticks != 0) {
         if (one_in(40))
            simulate_keypress((KEY_SPACE << 8) | ' ');
         else if (one_in(200))
            press_through_wait(KEY_ESC, "    game quit from pause");
         return;
      }
      // Every fourth game stays on behind its game-over sprite for long, which is the most
      // crowded a game gets: frogs and bouncers keep coming.
      if (game_over_ticks > 32 && one_in(games % 4 == 0 ? 20000 : 300)) {
         press_through_wait(KEY_SPACE, "    player left game over screen");
         return;
      }
      if (game_over_ticks == 0 && one_in(1500)) {
         press_through_wait(KEY_ESC, "    game paused");
         return;
      }
      play_update();
   }

   void check_actor_count()
   {
      // Bouncers leave within 200 ticks of coming and come at most every 21; mark animations
      // last 32 ticks, at most one a tick; landing effects 6, at most one a landing.
      const size_t most = 1 + most_frogs(game_ticks) + 11 + 32 + 11;
      ASSERT_LE(actors.size(), most) << "after " << game_ticks << " ticks of a game";
      ASSERT_EQ(actors.front(), player);
   }
};

TEST_F(PlaySoak, GamesAfterGamesStayWithinTheRules)
{
   RestlessKeys keys(3);
   const int ticks = soak_ticks();
   for (int t = 0; t < ticks; t++) {
      if (game_state != PLAY)
         next_game();
      keys.step();
      act();
      if (HasFailure())
         break;
      if (game_state != PLAY)
         continue;  // the game was left in this tick
      game_ticks++;
      check_actor_count();
      most_actors = std::max(most_actors, actors.size());
      play_render();
   }
   std::printf("%d ticks, %d games, at most %zu actors\n", ticks, games, most_actors);
   EXPECT_GE(games, 1);
}

}  // namespace
