// play_tick_test.cpp -- one tick of a game and its steps: the play variables of a new game, new
// frogs, bouncers and mark animations with the numbers they draw, the update pass and its
// landings, the bonus, the banner, the clock and the arrow keys.
#include <gtest/gtest.h>
#include <allegro.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "actors/actor.h"
#include "map/map.h"
#include "play/game.h"
#include "play/play.h"
#include "play/spawn.h"
#include "play/update.h"
#include "play_actors.h"
#include "play_gfx.h"
#include "rand_sequence.h"
#include "scratch_dir.h"
#include "shell/archive.h"
#include "shell/settings.h"
#include "shell/state.h"

namespace {

// A game as set-up leaves it before its first tick, built by hand because set-up fades the screen
// in: the variables of a new game, the player at (100, 100) first in the list, a 15 x 15 map and
// one frog counted. Effects are silent, so they draw no numbers.
class Tick : public testing::Test {
protected:
   ScratchDir dir;  // new_game and the map write to "log.txt"
   StandInPlayGfx gfx;
   int saved_volume = 0, saved_high_score = 0;

   void SetUp() override
   {
      saved_volume = sound_volume;
      saved_high_score = high_score;
      sound_volume = 0;
      release_play_keys();
      new_game();
      player = new CActor(PLAYER, 1);
      player->x = player->y = 100;
      actors.push_back(player);
      current_map = new CMap(15, 15, gfx_bitmap(GFX_TILES));
      second_ticks = 0;
      frog_count = 1;
   }
   void TearDown() override
   {
      end_game();
      release_play_keys();
      sound_volume = saved_volume;
      high_score = saved_high_score;
   }

   // A bouncer about to touch the ground, its approach sound already played.
   CActor *add_falling_bouncer(double x, double y)
   {
      CActor *b = new CActor(BOUNCER, 0);
      b->x = x;
      b->y = y;
      b->height = 0.05;
      b->counter = 1;
      actors.push_back(b);
      return b;
   }
   void drop_all_but_player()
   {
      while (actors.back() != player) {
         delete actors.back();
         actors.pop_back();
      }
   }
   void set_all_tiles(int type)
   {
      for (int x = 0; x < 15; x++)
         for (int y = 0; y < 15; y++)
            current_map->tiles[x][y]->type = type;
   }
};

TEST_F(Tick, NewGameResetsItsVariablesButKeepsTheBestAndTheBannerHold)
{
   for (int *v : {&score, &new_high_score, &play_seconds, &second_ticks, &panel_counter,
                  &frog_count, &frog_timer, &bouncer_timer, &marked_ticks, &bonus_timer,
                  &banner_hold, &banner_target, &banner_pos, &game_over_ticks, &pause_ticks})
      *v = 777;
   high_score = 1234;
   const std::vector<int> numbers = rand_sequence(41, 2);
   const std::string log_before = read_text("log.txt");

   new_game();

   EXPECT_EQ(read_text("log.txt"), log_before + "\nStarting new game.\n");
   EXPECT_EQ(score, 0);
   EXPECT_EQ(new_high_score, 0);
   EXPECT_EQ(play_seconds, 0);
   EXPECT_EQ(panel_counter, 0);
   EXPECT_EQ(frog_timer, 150);
   EXPECT_EQ(bouncer_timer, 300);
   EXPECT_EQ(marked_ticks, 0);
   EXPECT_EQ(bonus_timer, 300 + numbers[0] % 200);
   EXPECT_EQ(banner_target, 240);
   EXPECT_EQ(banner_pos, 240);
   EXPECT_EQ(game_over_ticks, 0);
   EXPECT_EQ(pause_ticks, 0);
   // Left alone: the best score, and what set-up or nothing at all sets.
   EXPECT_EQ(high_score, 1234);
   EXPECT_EQ(banner_hold, 777);
   EXPECT_EQ(second_ticks, 777);
   EXPECT_EQ(frog_count, 777);
   EXPECT_EQ(std::rand(), numbers[1]) << "a new game draws one number";
}

// --- New actors ---

// Where a frog enters, by the side drawn: just outside that edge, at the drawn place along it.
struct Point {
   double x, y;
};
Point entry_point(int side, int along_x, int along_y)
{
   const Point points[] = {{-16, double(along_y)},
                           {240, double(along_y)},
                           {double(along_x), -16},
                           {double(along_x), 240}};
   return points[side];
}

TEST_F(Tick, NoFrogCanComeInTheFirst150TicksOfAGame)
{
   const unsigned seed = seed_for({{100, 96, 99}});  // a frog at the first chance
   const std::vector<int> numbers = rand_sequence(seed, 4);
   for (int tick = 1; tick <= 150; tick++) {
      create_frog();
      ASSERT_EQ(actors.size(), 1u) << "tick " << tick;
   }
   create_frog();  // the 151st tick draws the first number of the sequence
   ASSERT_EQ(actors.size(), 2u);
   const Point p = entry_point(numbers[3] % 4, 30 + numbers[1] % 180, 30 + numbers[2] % 180);
   EXPECT_EQ(actors.back()->x, p.x);
   EXPECT_EQ(actors.back()->y, p.y);
}

// The chance of 4 in 100, the variants by the number of frogs, and the four edges.
TEST_F(Tick, NewFrogsByChanceVariantAndEdge)
{
   const Draw X = ANY_DRAW, Y = ANY_DRAW;  // places along the edge: 30 + number % 180
   struct Case {
      int timer, count;
      std::vector<Draw> draws;  // exactly the numbers the step must take
      int variant;              // -1: no frog
   } cases[] = {
      {5, 1, {}, -1},
      {0, 1, {{100, 95, 95}}, -1},
      {0, 1, {{100, 0, 0}}, -1},
      {0, 1, {{100, 96, 96}, X, Y, {4, 0, 0}}, 0},
      {0, 7, {{100, 99, 99}, X, Y, {4, 1, 1}}, 0},  // no variant drawn up to 7
      {0, 8, {{100, 96, 96}, {100, 71, 71}, X, Y, {4, 2, 2}}, 2},
      {0, 8, {{100, 97, 97}, {100, 70, 70}, X, Y, {4, 3, 3}}, 0},  // no second draw up to 15
      {0, 15, {{100, 96, 99}, {100, 0, 70}, X, Y, ANY_DRAW}, 0},
      {0, 16, {{100, 96, 99}, {100, 0, 70}, {100, 71, 71}, X, Y, ANY_DRAW}, 1},
      {0, 16, {{100, 96, 99}, {100, 0, 70}, {100, 70, 70}, X, Y, ANY_DRAW}, 0},
      {0, 16, {{100, 96, 99}, {100, 71, 99}, X, Y, ANY_DRAW}, 2},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "timer " << c.timer << " count " << c.count << " draws " << c.draws.size());
      drop_all_but_player();
      frog_timer = c.timer;
      frog_count = c.count;
      const int n = static_cast<int>(c.draws.size());
      const std::vector<int> numbers = rand_sequence(seed_for(c.draws), n + 1);

      create_frog();

      EXPECT_EQ(std::rand(), numbers[n]) << "numbers drawn";
      if (c.variant < 0) {
         EXPECT_EQ(actors.size(), 1u);
         EXPECT_EQ(frog_count, c.count);
         EXPECT_EQ(frog_timer, c.timer == 0 ? 0 : c.timer - 1);
         continue;
      }
      ASSERT_EQ(actors.size(), 2u);
      const CActor *frog = actors.back();
      EXPECT_EQ(frog->kind, FROG);
      EXPECT_EQ(frog->controlled, 0);
      EXPECT_EQ(frog->sprite, gfx_bitmap(GFX_FROG_0 + c.variant));
      const Point p =
         entry_point(numbers[n - 1] % 4, 30 + numbers[n - 3] % 180, 30 + numbers[n - 2] % 180);
      EXPECT_EQ(frog->x, p.x);
      EXPECT_EQ(frog->y, p.y);
      EXPECT_EQ(frog_count, c.count + 1);
      EXPECT_EQ(frog_timer, 200 + 10 * (c.count + 1));
   }
}

TEST_F(Tick, FirstBouncerInThe301stTickThenEvery200TicksLess20PerFrog)
{
   const std::vector<int> numbers = rand_sequence(7, 4);
   for (int tick = 1; tick <= 300; tick++) {
      create_bouncer();
      ASSERT_EQ(actors.size(), 1u) << "tick " << tick;
   }
   create_bouncer();
   ASSERT_EQ(actors.size(), 2u);
   const CActor *b = actors.back();
   EXPECT_EQ(b->kind, BOUNCER);
   EXPECT_EQ(b->sprite, gfx_bitmap(GFX_BOUNCER));
   EXPECT_EQ(b->height, 100 + numbers[0] % 40);  // its own draw comes first
   EXPECT_EQ(b->x, 300 + numbers[1] % 240);
   EXPECT_EQ(b->y, numbers[2] % 240);
   EXPECT_EQ(std::rand(), numbers[3]);
   EXPECT_EQ(bouncer_timer, 180) << "one frog: the next in 181 ticks";

   struct Case {
      int frogs, timer;
   } cases[] = {{0, 200}, {2, 160}, {8, 40}, {9, 20}, {10, 20}, {40, 20}};
   for (const Case &c : cases) {
      frog_count = c.frogs;
      bouncer_timer = 0;
      create_bouncer();
      EXPECT_EQ(bouncer_timer, c.timer) << c.frogs << " frogs";
   }
}

TEST_F(Tick, MarkAnimationsOnlyOverMarkedTiles)
{
   // The point is drawn with x left of y's column, so that swapping them lands elsewhere.
   const Draw X = {240, 0, 111}, Y = {240, 128, 239};
   struct Case {
      std::vector<Draw> draws;
      bool point_marked;  // else every other tile is
      bool made;
   } cases[] = {
      {{{100, 50, 50}}, true, false},        {{{100, 0, 0}}, true, false},
      {{{100, 51, 51}, X, Y}, true, true},   {{{100, 99, 99}, X, Y}, true, true},
      {{{100, 51, 99}, X, Y}, false, false},
   };
   for (const Case &c : cases) {
      const int n = static_cast<int>(c.draws.size());
      const std::vector<int> numbers = rand_sequence(seed_for(c.draws), n + 1);
      const int x = n > 1 ? numbers[1] % 240 : 100, y = n > 1 ? numbers[2] % 240 : 200;
      set_all_tiles(c.point_marked ? 0 : MARKED_BASE);
      current_map->tiles[x / 16][y / 16]->type = c.point_marked ? MARKED_BASE + 3 : 0;
      SCOPED_TRACE(testing::Message() << "draw " << numbers[0] % 100 << " at " << x << "," << y);

      create_mark_animation();

      EXPECT_EQ(std::rand(), numbers[n]) << "numbers drawn";
      const std::vector<CActor *> made = of_kind(MARK_ANIMATION);
      ASSERT_EQ(made.size(), c.made ? 1u : 0u);
      if (c.made) {
         EXPECT_EQ(made[0]->x, x);
         EXPECT_EQ(made[0]->y, y);
         EXPECT_EQ(made[0]->sprite, gfx_bitmap(GFX_MARK_ANIM));
      }
      drop_all_but_player();
   }
}

// --- The update pass and landings ---

TEST_F(Tick, UpdatePassRecordsLandingsAndDropsFinishedActors)
{
   CActor *fading = spawn_actor(50, 50, LANDING_EFFECT, 0);
   fading->counter = 5;  // its 6th update ends it
   actors.push_back(fading);
   CActor *stays = add_falling_bouncer(103.7, 150.6);
   CActor *mark = spawn_actor(20, 20, MARK_ANIMATION, 0);
   actors.push_back(mark);
   add_falling_bouncer(-46.5, 60.2);  // lands, and its second update takes it past -50

   std::vector<CActor *> landed;
   update_pass(actors, current_map, landed);

   EXPECT_EQ(landed, std::vector<CActor *>{stays});
   EXPECT_EQ(std::vector<CActor *>(actors.begin(), actors.end()),
             (std::vector<CActor *>{player, stays, mark}));
   EXPECT_DOUBLE_EQ(stays->x, 97.7) << "a landing bouncer is updated twice";
   EXPECT_EQ(mark->frame_ticks, 1) << "the actor after a finished one is updated once";
}

// Two bouncers land in one tick and the later one leaves the field in the same pass: only the
// one still there gets a landing effect. The one that left must not be looked up by its freed
// address, which the first landing effect is likely to be given.
TEST_F(Tick, OnlyABouncerStillThereAfterThePassLeavesALandingEffect)
{
   CActor *stays = add_falling_bouncer(103.7, 150.6);
   add_falling_bouncer(-46.5, 60.2);

   play_update();

   const std::vector<CActor *> effects = of_kind(LANDING_EFFECT);
   ASSERT_EQ(effects.size(), 1u);
   EXPECT_EQ(effects[0]->x, 65.0) << "trunc(97.7) - 32: where the bouncer is after the pass";
   EXPECT_EQ(effects[0]->y, 142.0);
   EXPECT_EQ(effects[0]->sprite, gfx_bitmap(GFX_LANDING));
   EXPECT_EQ(effects[0]->counter, 0) << "first updated in the next tick";
   EXPECT_EQ(of_kind(BOUNCER), std::vector<CActor *>{stays});

   play_update();
   EXPECT_EQ(effects[0]->counter, 1);
}

// --- Bonus, banner and clock ---

TEST_F(Tick, BonusComesByChanceOnceDueWithTheNextWaitByFrogCount)
{
   enum Next { LOWERED, LIMIT, SECOND_DRAW, QUICK };
   const Draw DUE = {100, 91, 99}, NOT_QUICK = {100, 0, 94};
   struct Case {
      int timer, frogs, game_over;
      std::vector<Draw> draws;
      Next next;
   } cases[] = {
      {5, 1, 0, {}, LOWERED},
      {0, 1, 0, {}, LOWERED},
      {-1, 1, 0, {{100, 90, 90}}, LOWERED},
      {-40, 1, 0, {{100, 0, 0}}, LOWERED},
      {-1, 1, 7, {DUE}, LOWERED},  // never after game over
      {-1, 1, 0, {{100, 91, 91}, {500, 50, 50}, NOT_QUICK}, LIMIT},
      {-1, 1, 0, {DUE, {500, 190, 190}, {100, 94, 94}}, LIMIT},  // a = 290: at most the limit
      {-1, 0, 0, {DUE, {500, 200, 200}, NOT_QUICK}, LIMIT},
      {-1, 1, 0, {{100, 99, 99}, {500, 191, 191}, ANY_DRAW, NOT_QUICK}, SECOND_DRAW},
      {-1, 21, 0, {DUE, {500, 0, 0}, ANY_DRAW, NOT_QUICK}, SECOND_DRAW},  // limit 90
      {-1, 1, 0, {DUE, {500, 0, 190}, {100, 95, 95}}, QUICK},
      {-1, 30, 0, {DUE, ANY_DRAW, ANY_DRAW, {100, 99, 99}}, QUICK},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "timer " << c.timer << " frogs " << c.frogs << " draws " << c.draws.size());
      bonus_timer = c.timer;
      frog_count = c.frogs;
      game_over_ticks = c.game_over;
      score = 0;
      high_score = 100000;
      banner_hold = 0;
      banner_target = 240;
      const int n = static_cast<int>(c.draws.size());
      const std::vector<int> numbers = rand_sequence(seed_for(c.draws), n + 1);

      hand_out_bonus();

      EXPECT_EQ(std::rand(), numbers[n]) << "numbers drawn";
      if (c.next == LOWERED) {
         EXPECT_EQ(bonus_timer, c.timer - 1);
         EXPECT_EQ(score, 0);
         EXPECT_EQ(banner_target, 240);
         continue;
      }
      const int next[] = {0, 300 - 10 * c.frogs, 100 + numbers[2] % 500, 50};
      EXPECT_EQ(bonus_timer, next[c.next]);
      EXPECT_EQ(score, 100);
      EXPECT_EQ(banner_hold, 100);
      EXPECT_EQ(banner_target, 95);
   }
}

TEST_F(Tick, BonusRaisesTheBestOnceItIsPassed)
{
   struct Case {
      int score, high, beaten, new_high, new_beaten;
   } cases[] = {
      {0, 50, 0, 100, 1},    {100, 100, 1, 200, 1}, {0, 100, 0, 100, 0},
      {0, 1000, 0, 1000, 0}, {500, 300, 1, 600, 1},
   };
   for (const Case &c : cases) {
      score = c.score;
      high_score = c.high;
      new_high_score = c.beaten;
      bonus_timer = -1;
      std::srand(seed_for({{100, 91, 99}}));
      hand_out_bonus();
      EXPECT_EQ(score, c.score + 100);
      EXPECT_EQ(high_score, c.new_high) << "score " << c.score << " best " << c.high;
      EXPECT_EQ(new_high_score, c.new_beaten) << "score " << c.score << " best " << c.high;
   }
}

TEST_F(Tick, BannerRisesInNineteenTicksStaysAndSinksBack)
{
   // In the first tick: no mark animation, then a bonus whose next wait is 290 ticks.
   bonus_timer = -1;
   std::srand(seed_for({{100, 0, 50}, {100, 91, 99}, {500, 0, 190}, {100, 0, 94}}));
   std::vector<int> expected;
   for (int y = 232; y > 95; y -= 8)
      expected.push_back(y);
   while (expected.size() < 50)  // 95 from the 19th tick to the 50th
      expected.push_back(95);
   for (int y = 103; y < 240; y += 8)
      expected.push_back(y);
   while (expected.size() < 100)  // at rest from the 69th tick
      expected.push_back(240);

   std::vector<int> seen;
   for (int tick = 1; tick <= 100; tick++) {
      play_update();
      seen.push_back(banner_pos);
   }
   EXPECT_EQ(seen, expected);
   EXPECT_EQ(score, 100);

   // A new bonus while it sinks sends it back up from where it is.
   banner_pos = 175;
   banner_hold = 100;
   banner_target = 95;
   move_banner();
   EXPECT_EQ(banner_pos, 167);
}

TEST_F(Tick, ClockMovesEvery51TicksAndWrapsAfter999)
{
   struct Case {
      int seconds, ticks, calls, new_seconds, new_ticks;
   } cases[] = {
      {0, 0, 50, 0, 50},    {0, 0, 51, 1, 0},   {0, 0, 102, 2, 0},
      {998, 50, 1, 999, 0}, {999, 50, 1, 0, 0}, {999, 0, 52, 0, 1},
   };
   for (const Case &c : cases) {
      play_seconds = c.seconds;
      second_ticks = c.ticks;
      for (int i = 0; i < c.calls; i++)
         advance_clock();
      EXPECT_EQ(play_seconds, c.new_seconds) << c.seconds << " + " << c.calls << " ticks";
      EXPECT_EQ(second_ticks, c.new_ticks) << c.seconds << " + " << c.calls << " ticks";
   }
}

// --- Keys ---

TEST_F(Tick, ArrowKeysBecomeThePlayersControlsUnlessItIsDying)
{
   struct Case {
      int left, right, up, down, death_timer, controls;
   } cases[] = {
      {0, 0, 0, 0, 0, 0},  {1, 0, 0, 0, 0, 4},   {0, 1, 0, 0, 0, 8},
      {0, 0, 1, 0, 0, 1},  {0, 0, 0, 1, 0, 2},   {1, 1, 0, 0, 0, 12},
      {1, 1, 1, 1, 0, 15}, {1, 1, 1, 1, 120, 0}, {1, 0, 0, 0, 1, 0},
   };
   for (const Case &c : cases) {
      key[KEY_LEFT] = c.left;
      key[KEY_RIGHT] = c.right;
      key[KEY_UP] = c.up;
      key[KEY_DOWN] = c.down;
      player->death_timer = c.death_timer;
      player->controls = 15;
      play_update();
      EXPECT_EQ(player->controls, c.controls)
         << c.left << c.right << c.up << c.down << " dying " << c.death_timer;
   }
}

// Every arrow held at once through a long game: the moves cancel out, whatever comes and goes.
TEST_F(Tick, EveryArrowHeldForAThousandTicksBreaksNothing)
{
   std::srand(3);
   for (int k : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN})
      key[k] = 1;
   for (int tick = 0; tick < 1000; tick++)
      play_update();
   EXPECT_EQ(player->x, 100.0);
   EXPECT_EQ(player->y, 100.0);
   EXPECT_EQ(actors.front(), player);
   EXPECT_GT(frog_count, 1);
   EXPECT_EQ(play_seconds, 1000 / 51);
}

}  // namespace
