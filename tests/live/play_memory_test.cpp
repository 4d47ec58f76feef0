// Games that follow each other in one run: each is played, left and started again, and the
// memory in use comes back to the same amount every time.
#include <allegro.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <vector>
#include "play/game.h"
#include "real_game.h"

namespace {

size_t bytes_in_use()
{
   return mallinfo2().uordblks;
}

class PlayMemory : public RealGame {};

TEST_F(PlayMemory, GamesAfterGamesLeaveNothingBehind)
{
   RestlessKeys keys(9);
   std::vector<size_t> after;
   for (int game = 0; game < 8; game++) {
      std::srand(100 + game % 2);  // two different games, in turn
      RealGame::start_game();
      for (int t = 0; t < 400; t++) {
         keys.step();
         play_update();
         play_render();
      }
      end_game();
      set_game_state(GOTO_TITLE);
      after.push_back(bytes_in_use());
   }
   // The first games may leave the allocator's and the library's own caches behind, and the
   // mixer and the display hold a few bytes more or less at any moment; a lost actor alone
   // would be some 200 bytes a game, a lost map over 80000.
   const size_t settled = after[2];
   for (size_t i = 3; i < after.size(); i++)
      EXPECT_LT(after[i], settled + 256) << "after game " << i + 1;
}

}  // namespace
