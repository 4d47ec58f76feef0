// actor_behaviour_test.cpp -- one tick of each kind: bouncers, animations, the player and frogs.
#include <gtest/gtest.h>
#include <allegro.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include "actors/actor.h"
#include "map/map.h"
#include "rand_sequence.h"
#include "scratch_dir.h"
#include "shell/settings.h"

namespace {

// A 15 x 15 map and an actor list; effects are silent so they draw no numbers.
class BehaviourTest : public testing::Test {
protected:
   ScratchDir scratch;  // the map's construction writes to "log.txt"
   BITMAP *sheet = nullptr;
   CMap *map = nullptr;
   ActorList list;
   // Holds each actor made by add() until TearDown, so a test may clear the list between cases
   // without losing or leaking one.
   std::vector<CActor *> owned;
   int saved_volume = 0;

   void SetUp() override
   {
      saved_volume = sound_volume;
      sound_volume = 0;
      // Room for 13 tile pictures in a row, each 16 x 24.
      sheet = create_bitmap(16 * 13, 24);
      map = new CMap(15, 15, sheet);
   }
   void TearDown() override
   {
      for (CActor *a : owned)
         delete a;
      delete map;
      destroy_bitmap(sheet);
      sound_volume = saved_volume;
   }
   // The reference stays good however much the list grows, since the list holds pointers. The
   // order of calls is the list order, which some tests depend on.
   CActor &add(int kind, double x, double y, int controlled = 0)
   {
      CActor *a = new CActor(kind, controlled);
      a->x = x;
      a->y = y;
      owned.push_back(a);
      list.push_back(a);
      return *a;
   }
   // A frog already inside the inner box, standing still.
   CActor &add_settled_frog(double x, double y)
   {
      CActor &frog = add(FROG, x, y);
      frog.entering = 0;
      return frog;
   }
   int update(CActor &a) { return a.update(map, list); }
   int marked_cells()
   {
      int marked = 0;
      // Marked ground is tile type 9 and up, in line with the 9 + number % 4 that the landing
      // tests expect. Each comparison adds 0 or 1.
      for (int x = 0; x < 15; x++)
         for (int y = 0; y < 15; y++)
            marked += map->tiles[x][y]->type >= 9;
      return marked;
   }
};

// --- Bouncer ---

TEST_F(BehaviourTest, BouncerFallsAndAnnouncesItselfAtTheMapEdge)
{
   // One tick takes it 3 pixels left and the first 0.1 of fall speed off its height.
   CActor &b = add(BOUNCER, 300, 100);
   b.height = 100;
   EXPECT_EQ(update(b), KEEP);
   EXPECT_EQ(b.x, 297.0);
   EXPECT_DOUBLE_EQ(b.fall_speed, 0.1);
   EXPECT_DOUBLE_EQ(b.height, 99.9);
   EXPECT_EQ(b.counter, 0) << "the approach sound waits until it is in view";

   int updates = 1;
   // Twenty updates bring it to 300 - 60 = 240, still out of view; the twenty-first, at 237, sets
   // the counter.
   while (b.x >= 240) {
      EXPECT_EQ(b.counter, 0);
      update(b);
      updates++;
   }
   EXPECT_EQ(b.x, 237.0);
   EXPECT_EQ(updates, 21);
   EXPECT_EQ(b.counter, 1);
   EXPECT_EQ(b.y, 100.0);
}

TEST_F(BehaviourTest, BouncerPastTheLeftEdgeEndsBeforeFallingOrSounding)
{
   // -49 - 3 = -52 is past the limit of -50. The height is less than one tick's fall, so it would
   // have landed had the fall come before the edge check.
   CActor &b = add(BOUNCER, -49, 100);
   b.height = 0.01;
   EXPECT_EQ(update(b), FINISHED);
   EXPECT_EQ(b.x, -52.0);
   EXPECT_EQ(b.counter, 0);
   EXPECT_EQ(b.height, 0.01);
   EXPECT_EQ(marked_cells(), 0);

   // -47 - 3 gives exactly -50. The counter of 1 means that the approach has been announced
   // already.
   CActor &c = add(BOUNCER, -47, 100);
   c.height = 50;
   c.counter = 1;
   EXPECT_EQ(update(c), KEEP) << "-50 itself is not past the edge";
}

TEST_F(BehaviourTest, LandingMarksFourCellsOfItsRowAndBouncesBack)
{
   CActor &b = add(BOUNCER, 13.7, 100.2);  // lands at x = 10.7 after this tick's step
   // Less than the 0.1 that the first tick falls, so this update lands.
   b.height = 0.05;
   b.counter = 1;
   // Seeds the sequence again after reading it, so the landing draws these same numbers from the
   // first on.
   const std::vector<int> numbers = rand_sequence(5, 4);

   EXPECT_EQ(update(b), LANDED);
   EXPECT_EQ(b.height, 0.0);
   EXPECT_DOUBLE_EQ(b.fall_speed, -0.1);
   // (10, 100) and (-6, 100) are both cell (0, 6); (26, 100) is cell (1, 6); (-22, 100) is
   // outside and draws nothing.
   EXPECT_EQ(map->tiles[0][6]->type, 9 + numbers[2] % 4);
   // The draws go centre, right, left. Centre and left share cell (0, 6), so the third number
   // replaced the first there, while this cell keeps the second.
   EXPECT_EQ(map->tiles[1][6]->type, 9 + numbers[1] % 4);
   EXPECT_EQ(marked_cells(), 2);
   // The fourth number is still to come, which proves that the cell outside the map used up none.
   EXPECT_EQ(std::rand(), numbers[3]);

   // Updated again in the same tick it moves on without landing again.
   EXPECT_EQ(update(b), KEEP);
   EXPECT_GE(b.height, 0.0);
}

TEST_F(BehaviourTest, LandingMarksInOrderCentreRightLeftFarLeft)
{
   // The four marks lie 16 pixels apart at x = 100, 116, 84 and 68, which divided by 16 gives the
   // columns; y = 50 gives row 3. All are on the map, so each takes a number.
   CActor &b = add(BOUNCER, 103.5, 50);  // lands at x = 100.5: cells 6, 7, 5 and 4 of row 3
   b.height = 0.05;
   b.counter = 1;
   const std::vector<int> numbers = rand_sequence(8, 4);
   EXPECT_EQ(update(b), LANDED);
   const int columns[] = {6, 7, 5, 4};
   for (int i = 0; i < 4; i++)
      EXPECT_EQ(map->tiles[columns[i]][3]->type, 9 + numbers[i] % 4) << "column " << columns[i];
   EXPECT_EQ(marked_cells(), 4);
}

TEST_F(BehaviourTest, BouncerRisesAlmostAsHighAsItFell)
{
   CActor &b = add(BOUNCER, 10000, 100);  // far right: nothing is marked on the map
   b.height = 100;
   b.counter = 1;
   int landings = 0;
   double highest_after_landing = 0;
   // If the speed gains 0.1 every tick, the fall takes 45 ticks (0.1 x 45 x 46 / 2 = 103.5) and
   // the rise about as many, so 120 ticks take in the peak but stop short of a second landing.
   for (int tick = 0; tick < 120; tick++) {  // one fall and one rise
      landings += update(b) == LANDED;
      // Counted only from the landing on; the starting height would otherwise meet the check by
      // itself.
      if (landings == 1)
         highest_after_landing = std::max(highest_after_landing, b.height);
   }
   EXPECT_EQ(landings, 1);
   EXPECT_GT(highest_after_landing, 95.0);
   EXPECT_LE(highest_after_landing, 100.0);
}

// --- Animations ---

TEST_F(BehaviourTest, AnimationsEndAfterTheirLifetimes)
{
   struct Case {
      // last_update is the update that returns FINISHED, so the loop below expects KEEP from one
      // fewer.
      int kind, last_update;
   } cases[] = {{MARK_ANIMATION, 32}, {LANDING_EFFECT, 6}};
   for (const Case &c : cases) {
      CActor &a = add(c.kind, 50, 50);
      for (int i = 1; i < c.last_update; i++)
         ASSERT_EQ(update(a), KEEP) << "kind " << c.kind << " update " << i;
      EXPECT_EQ(update(a), FINISHED) << "kind " << c.kind;
   }
}

TEST_F(BehaviourTest, MarkAnimationShowsEachFrameForFourTicks)
{
   CActor &a = add(MARK_ANIMATION, 50, 50);
   // Stops one short of the 32nd update, which ends the animation. Updates 1 to 3 show frame 0,
   // the fourth shows frame 1 and the 31st frame 7.
   for (int i = 1; i <= 31; i++) {
      update(a);
      ASSERT_EQ(a.frame, i / 4) << "after update " << i;
   }
}

// --- Player ---

TEST_F(BehaviourTest, PlayerMovesByItsControlsInsideItsBox)
{
   // The expected facings are 0 down, 1 up, 2 left and 3 right. Each axis is tried by itself: a
   // refused step drops the fraction on that axis only, so from 0.5 a step left ends at 0 while a
   // step down still counts.
   struct Case {
      double x, y;
      int controls;
      double new_x, new_y;
      int facing;
   } cases[] = {
      {0.5, 100, MOVE_LEFT, 0.0, 100, 2},              // refused: back to the whole pixel
      {0.5, 100, MOVE_LEFT | MOVE_DOWN, 0.0, 101, 2},  // slides along the edge
      {1.0, 100, MOVE_LEFT, 0.0, 100, 2},              // 0 itself is allowed
      {223.5, 100, MOVE_RIGHT, 223.0, 100, 3},
      {223.0, 100, MOVE_RIGHT, 224.0, 100, 3},
      {100, 16.5, MOVE_UP, 100, 16.0, 1},
      {100, 231.5, MOVE_DOWN, 100, 231.0, 0},
      {100, 100, MOVE_UP | MOVE_DOWN, 100, 100, 0},  // cancel out; down is applied last
      {100, 100, MOVE_LEFT | MOVE_RIGHT, 100, 100, 3},
      {100, 100, MOVE_LEFT | MOVE_UP, 99, 99, 2},
      {100, 100, 0, 100, 100, 0},
   };
   for (const Case &c : cases) {
      CActor &p = add(PLAYER, c.x, c.y, 1);
      p.set_controls(c.controls);
      EXPECT_EQ(update(p), KEEP);
      EXPECT_EQ(p.x, c.new_x) << c.x << "," << c.y << " controls " << c.controls;
      EXPECT_EQ(p.y, c.new_y) << c.x << "," << c.y << " controls " << c.controls;
      EXPECT_EQ(p.facing, c.facing) << c.x << "," << c.y << " controls " << c.controls;
   }
}

TEST_F(BehaviourTest, PlayerWalkingFramesAdvanceEveryEightTicksAndRestAfterTen)
{
   CActor &p = add(PLAYER, 100, 100, 1);
   p.set_controls(MOVE_RIGHT);
   // Seven moves leave the frame alone and the eighth changes it.
   for (int i = 0; i < 7; i++)
      update(p);
   EXPECT_EQ(p.frame, 0);
   update(p);
   EXPECT_EQ(p.frame, 1);
   p.set_controls(0);
   // Nine idle ticks keep the walking frame; the tenth puts back frame 0 but leaves the idle count
   // at 10.
   for (int i = 0; i < 9; i++)
      update(p);
   EXPECT_EQ(p.frame, 1);
   update(p);
   EXPECT_EQ(p.frame, 0);
   EXPECT_EQ(p.idle_ticks, 10);
}

TEST_F(BehaviourTest, WalkingFramesAdvanceEverySixMovesForAFrogAndEightForThePlayer)
{
   struct Case {
      int kind, moves_per_frame;
   } cases[] = {{PLAYER, 8}, {FROG, 6}};
   for (const Case &c : cases) {
      list.clear();
      CActor *walker;
      if (c.kind == PLAYER) {
         walker = &add(PLAYER, 100, 100, 1);
         walker->set_controls(MOVE_RIGHT);
      } else {
         add(PLAYER, 100, 100, 1);  // not updated: the frog flees from it at 1.5 a tick
         walker = &add_settled_frog(101, 100);
         // Starts at the full fleeing speed, so that its first update already crosses into another
         // pixel and counts as a move.
         walker->vx = 1.5;
      }
      int moves = 0;
      for (int tick = 0; tick < 40; tick++) {
         // A move counts only when the whole pixel changes, hence the comparison of truncated
         // positions.
         const int before = static_cast<int>(walker->x);
         update(*walker);
         if (static_cast<int>(walker->x) == before)
            break;  // the frog has got away and stopped
         moves++;
         // Frames go round in fours: the player's 8th move shows frame 1 and its 32nd shows frame
         // 0 again.
         ASSERT_EQ(walker->frame, (moves / c.moves_per_frame) % 4)
            << "kind " << c.kind << " move " << moves;
      }
      // Asks for two frame changes at least. For the frog that is 12 moves, or 18 pixels, which
      // brings it to 119 and still within 20 of the player.
      EXPECT_GE(moves, 2 * c.moves_per_frame) << "kind " << c.kind;
   }
}

TEST_F(BehaviourTest, TenStillTicksEndAStuckWander)
{
   // 0.75 a tick from a whole pixel does not reach the next one: a still tick.
   struct Case {
      // The update adds one still tick of its own: 8 becomes 9 and the wander goes on, 9 becomes
      // 10 and it ends.
      int still_before, wandering_after;
   } cases[] = {{8, 1}, {9, 0}};
   for (const Case &c : cases) {
      CActor &frog = add_settled_frog(100, 100);
      frog.wandering = 1;
      // Far enough off that the wander cannot end by arriving, which leaves the still ticks as the
      // only cause.
      frog.target_x = 200;
      frog.target_y = 100;
      frog.vx = 0.75;
      frog.frame = 2;
      frog.still_ticks = c.still_before;
      update(frog);
      EXPECT_EQ(frog.wandering, c.wandering_after) << "still ticks before " << c.still_before;
      EXPECT_EQ(frog.frame, c.wandering_after ? 2 : 0);
      EXPECT_EQ(frog.still_ticks, c.wandering_after ? c.still_before + 1 : 0);
      // The next frog stands on the same spot and would flee from this one if it stayed in the
      // list.
      list.clear();
   }
}

TEST_F(BehaviourTest, DyingPlayerTimerRunsDownToOneAndStays)
{
   CActor &p = add(PLAYER, 100, 100, 1);
   p.death_timer = 120;
   // 120 - 118 = 2 is still dying; only the value 1 counts as dead.
   for (int i = 0; i < 118; i++)
      update(p);
   EXPECT_EQ(p.death_timer, 2);
   EXPECT_EQ(p.is_dead(), 0);
   update(p);
   EXPECT_EQ(p.death_timer, 1);
   EXPECT_EQ(p.is_dead(), 1);
   // The timer must rest at 1, since going on to 0 would lose the dead state.
   for (int i = 0; i < 50; i++)
      update(p);
   EXPECT_EQ(p.death_timer, 1);
}

TEST_F(BehaviourTest, PlayerNeverWanders)
{
   const std::vector<int> numbers = rand_sequence(3, 1);
   CActor &p = add(PLAYER, 100, 100, 1);
   p.entering = 0;
   // Well beyond the 51 idle ticks after which a frog wanders. The first number of the sequence
   // must still be unused at the end.
   for (int i = 0; i < 100; i++)
      update(p);
   EXPECT_EQ(p.wandering, 0);
   EXPECT_EQ(std::rand(), numbers[0]);
}

// --- Frogs ---

TEST_F(BehaviourTest, FrogFacesItsVelocityPreferringSideways)
{
   // Lies outside the facings 0 to 3, and stands for the facing of 1 that each frog starts with.
   const int KEEP_FACING = -1;
   // Sideways wins at 0.5 even against a faster 0.7 up or down, but not at 0.3. A hold of 2 drops
   // to 1 and still blocks the turn; a hold of 1 drops to 0 and lets it through.
   struct Case {
      double vx, vy;
      int hold, facing;
   } cases[] = {
      {0.5, 0.7, 0, 3},           {-0.5, 0.7, 0, 2},
      {0.3, 0.7, 0, 0},           {0.3, -0.7, 0, 1},
      {0.0, 0.0, 0, KEEP_FACING}, {0.05, 0.1, 0, KEEP_FACING},  // too slow to turn
      {0.5, 0.7, 2, KEEP_FACING}, {0.5, 0.7, 1, 3},  // the hold is lowered before the turn
   };
   for (const Case &c : cases) {
      CActor &frog = add_settled_frog(100, 100);
      frog.facing = 1;
      frog.vx = c.vx;
      frog.vy = c.vy;
      frog.facing_hold = c.hold;
      update(frog);
      const int expected = c.facing == KEEP_FACING ? 1 : c.facing;
      EXPECT_EQ(frog.facing, expected) << c.vx << "," << c.vy << " hold " << c.hold;
      // A turn holds the new facing for ten ticks; otherwise the hold only runs down.
      const int hold = c.facing == KEEP_FACING ? std::max(c.hold - 1, 0) : 10;
      // Without a turn a hold of 2 becomes 1, and a hold of 0 stays 0 rather than going negative.
      EXPECT_EQ(frog.facing_hold, hold) << c.vx << "," << c.vy << " hold " << c.hold;
      list.clear();
   }
}

TEST_F(BehaviourTest, EnteringFrogWalksInAtHalfSpeedThenStops)
{
   // entering is left as the constructor set it, unlike in add_settled_frog(), so the frog walks
   // in from outside the left edge.
   CActor &frog = add(FROG, -16, 100);
   update(frog);
   EXPECT_EQ(frog.vx, 0.75);
   EXPECT_EQ(frog.x, -16.0) << "the velocity takes effect next tick";
   int updates = 1;
   while (frog.entering) {
      ASSERT_EQ(frog.vx, 0.75);
      update(frog);
      // The limit makes a frog that never settles fail the test instead of hanging it.
      ASSERT_LT(++updates, 100);
   }
   // -16 + 29 x 0.75 = 5.75 is the first position above 5.
   EXPECT_EQ(updates, 30);
   EXPECT_EQ(frog.x, 5.75);
   EXPECT_EQ(frog.vx, 0.0);
   EXPECT_EQ(frog.vy, 0.0);
   EXPECT_EQ(frog.facing, 3);
}

TEST_F(BehaviourTest, EnteringFromEachEdgeSteersInward)
{
   // One start outside each edge, every one expected to head straight in. The frogs stay in the
   // list together, but stand much more than 20 pixels apart.
   struct Case {
      double x, y, vx, vy;
   } cases[] = {
      {-16, 100, 0.75, 0}, {240, 100, -0.75, 0}, {100, -16, 0, 0.75}, {100, 240, 0, -0.75}};
   for (const Case &c : cases) {
      CActor &frog = add(FROG, c.x, c.y);
      update(frog);
      EXPECT_EQ(frog.vx, c.vx) << c.x << "," << c.y;
      EXPECT_EQ(frog.vy, c.vy) << c.x << "," << c.y;
   }
}

TEST_F(BehaviourTest, SettledFrogIsKeptInsideTheInnerBox)
{
   // The steps would lead to 4.5 and 227.5, both outside the box, so each axis falls back to its
   // whole pixel.
   CActor &frog = add_settled_frog(5.5, 226.5);
   frog.vx = -1.0;
   frog.vy = 1.0;
   update(frog);
   EXPECT_EQ(frog.x, 5.0);
   EXPECT_EQ(frog.y, 226.0);
}

TEST_F(BehaviourTest, FrogFleesHarderFromThePlayerThanFromOthers)
{
   // The frog stands 10 pixels right of the other actor, on the same row.
   struct Case {
      int other_kind;
      // A player adds 1.5 to the speed away from it and any other kind here adds 0.3, with 1.5 as
      // the limit: 0.5 + 1.5 and 1.4 + 0.3 both end at 1.5, while -1.5 + 1.5 only brings the frog
      // to a stop.
      double start_vx, expected_vx;
   } cases[] = {
      {PLAYER, 0.0, 1.5}, {PLAYER, 0.5, 1.5},  {PLAYER, -1.5, 0.0},
      {FROG, 0.0, 0.3},   {BOUNCER, 0.5, 0.8}, {MARK_ANIMATION, 1.4, 1.5},
   };
   for (const Case &c : cases) {
      list.clear();
      add(c.other_kind, 100, 100, c.other_kind == PLAYER);
      CActor &frog = add_settled_frog(110, 100);
      frog.vx = c.start_vx;
      update(frog);
      // The direction comes from fixed-point tables, so the result is compared with a small
      // tolerance.
      EXPECT_NEAR(frog.vx, c.expected_vx, 1e-4) << "kind " << c.other_kind << " vx " << c.start_vx;
      EXPECT_NEAR(frog.vy, 0.0, 1e-4);
   }
}

TEST_F(BehaviourTest, FrogFleesTheNearestAndTheEarlierOnATie)
{
   // The frog at (100, 100); a player and a frog around it. Fleeing the player pushes it one
   // way at 1.5, fleeing the frog the other way at 0.3.
   struct Case {
      const char *name;
      bool player_first;
      // Its sign and size tell which actor was fled: the player on the left pushes right, the frog
      // on the right pushes left. At 92 or 108 an actor is 8 pixels away against the other's 10.
      double player_x, frog_x, expected_vx;
   } cases[] = {
      {"tie, player first", true, 90, 110, 1.5},
      {"tie, frog first", false, 90, 110, -0.3},
      {"player nearer though later", false, 92, 110, 1.5},
      {"frog nearer though later", true, 90, 108, -0.3},
      {"both 20 pixels away: none", true, 80, 120, 0.0},
   };
   for (const Case &c : cases) {
      list.clear();
      // The frog is in the list that it searches, at distance 0 from itself, so the results also
      // depend on its passing over itself.
      CActor &frog = add_settled_frog(100, 100);
      // The order of adding is the list order, which is what decides a tie.
      if (c.player_first) {
         add(PLAYER, c.player_x, 100, 1);
         add_settled_frog(c.frog_x, 100);
      } else {
         add_settled_frog(c.frog_x, 100);
         add(PLAYER, c.player_x, 100, 1);
      }
      update(frog);
      EXPECT_NEAR(frog.vx, c.expected_vx, 1e-4) << c.name;
   }
}

TEST_F(BehaviourTest, NearnessIsMeasuredFromTheOthersWholePixel)
{
   // The other frog stands at 100.9: its whole pixel 100 is what the distance is taken from.
   struct Case {
      // The second case tells the two ways of measuring apart: from 100.9 the distance would be
      // 19.6 and near enough to flee, from 100 it is 20.5, cut to 20, and is not.
      double frog_x, expected_vx;
   } cases[] = {{119.5, 0.3}, {120.5, 0.0}};  // trunc(100 - 120.5) = -20: not nearer than 20
   for (const Case &c : cases) {
      list.clear();
      add_settled_frog(100.9, 100);
      CActor &frog = add_settled_frog(c.frog_x, 100);
      update(frog);
      EXPECT_NEAR(frog.vx, c.expected_vx, 1e-4) << "frog at " << c.frog_x;
   }
}

TEST_F(BehaviourTest, FleeingFollowsTheFixedPointDirection)
{
   // Diagonal: the library's table cosine, not the exact one.
   CActor &other = add(FROG, 100, 100);
   CActor &frog = add_settled_frog(110, 110);
   update(frog);
   // The angle points from the frog to the other, so its cosine is negative and the minus sign
   // below turns the push away from it. On this diagonal sine and cosine are equal, so one value
   // serves both axes. The factor 0.2 makes 1.5 into the 0.3 used for anything but a player.
   const double c = fixtof(fixcos(fixatan2(ftofix(-10.0), ftofix(-10.0))));
   EXPECT_DOUBLE_EQ(frog.vx, -1.5 * c * 0.2);
   EXPECT_DOUBLE_EQ(frog.vy, -1.5 * c * 0.2);
   EXPECT_GT(frog.vx, 0.0);
   (void)other;
}

TEST_F(BehaviourTest, LoneFrogStandsThenWandersAfter51IdleTicks)
{
   // sound_volume is 0, so the call a frog plays draws no number of its own: the wander's three
   // draws are all the sequence sees.
   CActor &frog = add_settled_frog(100, 100);
   // A speed to begin with, so that the stop can be seen.
   frog.vx = 0.2;
   update(frog);
   EXPECT_EQ(frog.vx, 0.0) << "nothing near: it stops";
   // Taken only now, so that the wander's draws begin at the first number whatever the update
   // above did.
   const std::vector<int> numbers = rand_sequence(11, 4);
   // The update above moved the frog and may have counted as idle; both are put back so that the
   // count of 50 starts from nothing.
   frog.x = 100;
   frog.idle_ticks = 0;
   for (int i = 0; i < 50; i++)
      update(frog);
   EXPECT_EQ(frog.wandering, 0);
   EXPECT_EQ(frog.idle_ticks, 50);
   EXPECT_EQ(frog.x, 100.0);

   // The 51st idle tick picks the target. The first two numbers give its x and y, and the third is
   // checked only by its having been drawn.
   update(frog);
   EXPECT_EQ(frog.target_x, 16 + numbers[0] % 208);
   EXPECT_EQ(frog.target_y, 16 + numbers[1] % 208);
   EXPECT_EQ(frog.frame, 1);
   EXPECT_EQ(std::rand(), numbers[3]) << "three numbers drawn";
   // A target less than 32 pixels off on both axes would end the wander at once, so the chosen
   // seed has to give one farther away.
   const bool far = std::fabs(100 - frog.target_x) >= 32 || std::fabs(100 - frog.target_y) >= 32;
   ASSERT_TRUE(far) << "pick a seed whose target is not within 32 pixels";
   EXPECT_EQ(frog.wandering, 1);
   EXPECT_NEAR(std::hypot(frog.vx, frog.vy), 0.75, 0.01);
   // A positive product means that the velocity points to the target's side on that axis. The
   // small term on the y axis lets a target on the frog's own row pass with no vertical speed.
   EXPECT_GT(frog.vx * (frog.target_x - 100.0), 0.0);
   EXPECT_GT(frog.vy * (frog.target_y - 100.0) + 1e-9, 0.0);
}

TEST_F(BehaviourTest, WanderTargetsStayInsideTheMapMargin)
{
   std::srand(17);
   CActor &frog = add_settled_frog(100, 100);
   for (int i = 0; i < 300; i++) {
      // Put back before every update: an idle count of 60 is beyond the waiting time, so each of
      // the 300 passes picks a new target.
      frog.x = frog.y = 100;
      frog.idle_ticks = 60;
      frog.wandering = 0;
      update(frog);
      // The target is 16 plus a remainder of 0 to 207, hence 16 to 223.
      ASSERT_GE(frog.target_x, 16);
      ASSERT_LE(frog.target_x, 223);
      ASSERT_GE(frog.target_y, 16);
      ASSERT_LE(frog.target_y, 223);
   }
}

TEST_F(BehaviourTest, WanderEndsWithin32PixelsOnBothAxes)
{
   // 31 pixels off on both axes is an arrival; 32 on one axis keeps the frog wandering even when
   // the other axis matches exactly.
   struct Case {
      int target_x, target_y, still_wandering;
   } cases[] = {{131, 69, 0}, {69, 131, 0}, {132, 100, 1}, {100, 68, 1}};
   for (const Case &c : cases) {
      CActor &frog = add_settled_frog(100, 100);
      frog.wandering = 1;
      // Neither 0 nor 6, so the check below can tell a reset on arrival from one more idle tick.
      frog.idle_ticks = 5;
      frog.target_x = c.target_x;
      frog.target_y = c.target_y;
      update(frog);
      SCOPED_TRACE(testing::Message() << "target " << c.target_x << "," << c.target_y);
      EXPECT_EQ(frog.wandering, c.still_wandering);
      EXPECT_EQ(frog.idle_ticks, c.still_wandering ? 6 : 0);
      // A frog that arrived and has nothing near stops; one still wandering keeps its course.
      EXPECT_EQ(frog.vx != 0.0 || frog.vy != 0.0, c.still_wandering == 1);
      // Takes this frog away from the spot where the next one is placed, which would otherwise
      // have a neighbour to flee from.
      list.clear();
   }
}

}  // namespace
