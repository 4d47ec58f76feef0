// crowd_test.cpp -- the search for an actor's nearest neighbour: the grid of an update pass finds
// exactly what a plain walk over the list finds, on crowded, tied and edge layouts, and as actors
// move, finish and arrive.
#include <gtest/gtest.h>
#include <allegro.h>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include "actors/actor.h"
#include "actors/crowd.h"
#include "map/map.h"
#include "play/update.h"
#include "scratch_dir.h"
#include "shell/settings.h"

namespace {

// The search written out plainly: every other actor, measured from its whole pixel to the
// searcher's exact place, each axis truncated toward zero; the least squared sum below 400 wins,
// and of equals the first in the list.
CActor *plain_nearest(const CActor &a, const ActorList &list)
{
   CActor *best = nullptr;
   int best_d = 400;
   for (CActor *o : list) {
      if (o == &a)
         continue;
      const int dx = static_cast<int>(static_cast<int>(o->x) - a.x);
      const int dy = static_cast<int>(static_cast<int>(o->y) - a.y);
      if (dx * dx + dy * dy < best_d) {
         best = o;
         best_d = dx * dx + dy * dy;
      }
   }
   return best;
}

// Owns its actors; the crowd is dispersed before they are deleted.
class CrowdTest : public testing::Test {
protected:
   ActorList list;

   ~CrowdTest() override
   {
      disperse_crowd();
      for (CActor *a : list)
         delete a;
   }
   CActor *add(int kind, double x, double y)
   {
      CActor *a = new CActor(kind, kind == PLAYER);
      a->x = x;
      a->y = y;
      a->entering = 0;
      list.push_back(a);
      return a;
   }
   void clear()
   {
      disperse_crowd();
      for (CActor *a : list)
         delete a;
      list.clear();
   }
   // The first actor whose search differs from the plain one, described; "" when none does.
   std::string first_mismatch()
   {
      int index = 0;
      for (CActor *a : list) {
         CActor *found = nearest_other(*a, list);
         CActor *expected = plain_nearest(*a, list);
         if (found != expected) {
            std::ostringstream text;
            text << "actor " << index << " at (" << a->x << ", " << a->y << ") finds "
                 << describe(found) << ", not " << describe(expected);
            return text.str();
         }
         index++;
      }
      return "";
   }
   std::string describe(const CActor *a)
   {
      if (!a)
         return "none";
      int index = 0;
      for (CActor *o : list) {
         if (o == a)
            return "actor " + std::to_string(index);
         index++;
      }
      return "an actor no longer in the list";
   }
};

TEST_F(CrowdTest, SeesNineteenWholePixelsAcrossButNotTwenty)
{
   // The other's whole pixel counts, and each axis of the difference is truncated toward zero,
   // which matters left of and above the field.
   struct Case {
      double x, y, other_x, other_y;
      bool seen;
   } cases[] = {
      {100, 100, 119.7, 100, true},     {100, 100, 120.2, 100, false},
      {100, 100, 100, 81, true},        {100, 100, 100, 80.5, false},
      {100, 100, 112, 115, true},       {100, 100, 112, 116, false},    // 369 and 400
      {100.5, 100, 120, 100, true},     {100.5, 100, 121, 100, false},  // 19.5 and 20.5
      {100.5, 100, 81, 100, true},      {100.5, 100, 80, 100, false},
      {-5.5, 100, 14.9, 100, true},     {-5.5, 100, -25.9, 100, true},   // -25 - -5.5 = -19.5: 19
      {-5.5, 100, -26.1, 100, false},   {100, -3.25, 100, -23.5, true},  // -19.75: 19
      {100, -3.25, 100, -24.5, false},                                   // -20.75: 20
      {-40.5, -40.5, -59.9, -40, true}, {300, 20, 319.9, 20, true},      // outside the grid
      {300, 20, 320, 20, false},
   };
   for (const Case &c : cases) {
      clear();
      CActor *other = add(FROG, c.other_x, c.other_y);
      CActor *searcher = add(FROG, c.x, c.y);
      CActor *expected = c.seen ? other : nullptr;
      EXPECT_EQ(plain_nearest(*searcher, list), expected) << "the test's own search";
      EXPECT_EQ(nearest_other(*searcher, list), expected) << "walk: " << c.x << " " << c.other_x;
      gather_crowd(list);
      EXPECT_EQ(nearest_other(*searcher, list), expected)
         << "grid: (" << c.x << ", " << c.y << ") and (" << c.other_x << ", " << c.other_y << ")";
   }
}

TEST_F(CrowdTest, GridMatchesThePlainWalkAtEveryCellAlignment)
{
   // The searcher at every quarter pixel of a stretch that crosses cell edges and zero on both
   // axes, the other on the whole pixel 17 to 21 away from the searcher's across, along and
   // diagonally.
   for (double x = -45; x < 30; x += 0.25) {
      for (int offset = 17; offset <= 21; offset++) {
         const int places[][2] = {{offset, 0},  {-offset, 0},     {0, offset},
                                  {0, -offset}, {offset - 5, 14}, {5 - offset, -14}};
         for (const auto &place : places) {
            clear();
            add(FROG, static_cast<int>(x) + place[0], static_cast<int>(-x) + place[1]);
            add(FROG, x, -x);
            gather_crowd(list);
            ASSERT_EQ(first_mismatch(), "") << "searcher at x " << x << ", offset " << offset;
         }
      }
   }
}

TEST_F(CrowdTest, TiesGoToTheFirstInListOrderWhicheverCellItIsIn)
{
   // Four actors 15 pixels from the searcher in four directions, so in four different cells;
   // each in turn comes first in the list.
   const double places[][2] = {{115, 100}, {85, 100}, {100, 115}, {100, 85}};
   for (int first = 0; first < 4; first++) {
      clear();
      CActor *searcher = add(FROG, 100, 100);
      for (int i = 0; i < 4; i++) {
         const auto &place = places[(first + i) % 4];
         add(FROG, place[0], place[1]);
      }
      CActor *expected = *std::next(list.begin());
      gather_crowd(list);
      EXPECT_EQ(nearest_other(*searcher, list), expected) << "first: " << first;
   }
}

TEST_F(CrowdTest, GridMatchesThePlainWalkInACrowd)
{
   // 700 actors of every kind on a patch across the field's top left corner: on whole pixels,
   // where ties abound, and between them.
   std::srand(3);
   for (int i = 0; i < 700; i++) {
      const double fraction = i % 2 ? 0.0 : (std::rand() % 100) / 100.0;
      add(i % 5, -40 + std::rand() % 90 + fraction, -40 + std::rand() % 90 - fraction);
   }
   EXPECT_EQ(first_mismatch(), "") << "walking the list";
   gather_crowd(list);
   EXPECT_EQ(first_mismatch(), "") << "in the grid";
}

// A map for the actors' updates, with silent effects.
class CrowdPassTest : public CrowdTest {
protected:
   ScratchDir scratch;  // the map's construction writes to "log.txt"
   BITMAP *sheet = create_bitmap(16 * 13, 24);
   CMap *map = nullptr;
   int saved_volume = sound_volume;

   void SetUp() override
   {
      sound_volume = 0;  // silent effects draw no numbers
      map = new CMap(15, 15, sheet);
   }
   void TearDown() override
   {
      clear();
      delete map;
      destroy_bitmap(sheet);
      sound_volume = saved_volume;
   }
   // Frogs crowded near the middle, two entering at the edges, bouncers that land and leave or
   // cross the crowd, and animations that end.
   void add_newcomers(int frogs)
   {
      for (int i = 0; i < frogs; i++) {
         CActor *frog = add(FROG, 80 + std::rand() % 40 + 0.5, 90 + std::rand() % 40 + 0.25);
         frog->vx = (std::rand() % 31 - 15) / 10.0;
         frog->vy = (std::rand() % 31 - 15) / 10.0;
      }
      add(FROG, -16, 30 + std::rand() % 180)->entering = 1;
      add(FROG, 30 + std::rand() % 180, 240)->entering = 1;
      add(BOUNCER, -45 + std::rand() % 60, std::rand() % 240)->height = 0.05 * (std::rand() % 3);
      add(BOUNCER, 130 + std::rand() % 60, 90 + std::rand() % 40)->height = std::rand() % 2;
      CActor *mark = add(MARK_ANIMATION, std::rand() % 240, std::rand() % 240);
      mark->frame = 7;
      mark->frame_ticks = std::rand() % 4;
      add(LANDING_EFFECT, -50 + std::rand() % 40, std::rand() % 240)->counter = 5;
   }
};

TEST_F(CrowdPassTest, GridKeepsInStepAsActorsMoveFinishAndArrive)
{
   std::srand(9);
   add(PLAYER, 100, 110);
   add(BOUNCER, 400, 100);  // far right of the field all along
   add_newcomers(60);
   for (int pass = 0; pass < 15; pass++) {
      list.front()->set_controls(std::rand() % 16);
      gather_crowd(list);
      ASSERT_EQ(first_mismatch(), "") << "gathered, pass " << pass;
      auto it = list.begin();
      while (it != list.end()) {
         CActor *actor = *it;
         int result = actor->update(map, list);
         while (result == LANDED)
            result = actor->update(map, list);
         ASSERT_EQ(first_mismatch(), "") << "after an update, pass " << pass;
         if (result == KEEP) {
            ++it;
            continue;
         }
         delete actor;
         it = list.erase(it);
         ASSERT_EQ(first_mismatch(), "") << "after a deletion, pass " << pass;
      }
      disperse_crowd();
      delete *std::next(list.begin());
      list.erase(std::next(list.begin()));
      add_newcomers(2);
   }
}

TEST_F(CrowdPassTest, AfterAPassTheWholeListIsWalkedAgain)
{
   // Between passes actors come and go as they will; a search then must not use the grid.
   CActor *frog = add(FROG, 100, 100);
   std::vector<CActor *> landed;
   update_pass(list, map, landed);
   CActor *newcomer = add(FROG, 110, 100);
   EXPECT_EQ(nearest_other(*frog, list), newcomer);
}

}  // namespace
