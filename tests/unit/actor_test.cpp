// actor_test.cpp -- making actors, their sprites by kind, and the small operations play calls.
#include <gtest/gtest.h>
#include <allegro.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "scratch_dir.h"
#include "actors/actor.h"
#include "shell/archive.h"
#include "stand_in_gfx.h"

namespace {

// Checks how actors are constructed and spawned, and the death timer that kill() starts and
// is_dead() reads. Construction is tested against the C random sequence, spawning against a table
// of bitmaps compared by pointer, and the timer by setting the public field directly.
const int ALL_KINDS[] = {PLAYER, FROG, BOUNCER, MARK_ANIMATION, LANDING_EFFECT};

TEST(ActorTest, OnlyABouncerDrawsANumberForItsHeight)
{
   for (int kind : ALL_KINDS) {
      std::srand(31);
      // The two numbers are noted and the seed set again, so the constructor sees the same
      // sequence. Afterwards the next rand() shows how many it took: second after a bouncer, first
      // after the other kinds.
      const int first = std::rand(), second = std::rand();
      std::srand(31);
      CActor a(kind, 0);
      if (kind == BOUNCER) {
         EXPECT_EQ(a.height, 100 + first % 40);
         EXPECT_EQ(a.fall_speed, 0.0);
         EXPECT_EQ(std::rand(), second);
      } else {
         EXPECT_EQ(std::rand(), first) << "kind " << kind << " drew a number";
      }
   }
}

class SpawnTest : public testing::Test {
protected:
   StandInGfx gfx;
   BITMAP *bitmaps[GFX_COUNT] = {};
   void SetUp() override
   {
      for (int i = 0; i < GFX_COUNT; i++)
         bitmaps[i] = gfx.bitmap(i, 1, 1);
   }
};

TEST_F(SpawnTest, EachKindGetsItsSpriteAndNoControl)
{
   // The variant picks among the frog sprites, while a mark with variant 2 still gets the one mark
   // sprite. An unknown kind such as 7 falls back to the player's.
   struct Case {
      int kind, variant, object;
   } cases[] = {
      {FROG, 0, GFX_FROG_0},
      {FROG, 1, GFX_FROG_1},
      {FROG, 2, GFX_FROG_2},
      {BOUNCER, 0, GFX_BOUNCER},
      {MARK_ANIMATION, 2, GFX_MARK_ANIM},
      {PLAYER, 0, GFX_PLAYER},
      {LANDING_EFFECT, 0, GFX_PLAYER},
      {7, 1, GFX_PLAYER},
   };
   for (const Case &c : cases) {
      CActor *a = spawn_actor(10, -20, c.kind, c.variant);
      EXPECT_EQ(a->sprite, bitmaps[c.object]) << "kind " << c.kind << " variant " << c.variant;
      EXPECT_EQ(a->kind, c.kind);
      EXPECT_EQ(a->controlled, 0);
      EXPECT_EQ(a->x, 10.0);
      EXPECT_EQ(a->y, -20.0);
      // The caller owns the spawned actor.
      delete a;
   }
}

TEST(ActorTest, DeadOnlyWhenTheTimerHasRunDownToOne)
{
   // 0 means not dying, so only 1, the last step of the countdown, counts as dead.
   struct Case {
      int timer, dead;
   } cases[] = {{0, 0}, {1, 1}, {2, 0}, {120, 0}};
   for (const Case &c : cases) {
      CActor a(PLAYER, 1);
      a.death_timer = c.timer;
      EXPECT_EQ(a.is_dead(), c.dead) << c.timer;
      EXPECT_EQ(a.get_death_timer(), c.timer);
   }
}

TEST(ActorTest, KillLogsAndRestartsTheTimer)
{
   ScratchDir scratch;
   CActor a(PLAYER, 1);
   a.kill();
   EXPECT_EQ(a.get_death_timer(), 120);
   EXPECT_EQ(read_text("log.txt"), "    player died\n");
   // A second kill() in mid-countdown starts again from 120 rather than going on from 7.
   a.death_timer = 7;
   a.kill();
   EXPECT_EQ(a.get_death_timer(), 120);
}

}  // namespace
