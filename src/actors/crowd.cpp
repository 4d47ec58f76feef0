// crowd.cpp -- an actor's nearest neighbour: a walk over the list, or, during an update pass, a
// look at the few cells of a grid around it.
#include "actors/crowd.h"
#include <algorithm>
#include <vector>

static const int NEAR_DISTANCE = 20;  // actors closer than this are near
static const int NEAR_DISTANCE_SQUARED = NEAR_DISTANCE * NEAR_DISTANCE;

// The grid covers the 240-pixel field and two cells around it, where frogs enter. An actor beyond
// (a bouncer on its way in or out, its landing effect) stands in the outermost cell of its row or
// column, so that no actor is ever outside the grid.
static const int GRID_CELL = 16;  // pixels a side
static const int GRID_CELLS = 19;
static const int GRID_FIRST = -2 * GRID_CELL;  // the first pixel of the grid on either axis...
static const int GRID_LAST = GRID_FIRST + GRID_CELLS * GRID_CELL - 1;  // ...and its last

// An actor in the grid, with its place in the list and the whole pixel it stands on.
struct Member {
   CActor *actor;
   int rank;
   int x, y;
};

static std::vector<Member> cells[GRID_CELLS][GRID_CELLS];
static std::vector<CActor *> ranked;         // the gathered actors by their place in the list
static const ActorList *gathered = nullptr;  // the list in the grid; null between passes
static const long long RANK_BITS = 0xffffffff;

static int whole(double position)
{
   return static_cast<int>(position);  // toward zero
}

// Clamped first, so that an actor far outside falls into the outermost cell.
static int cell_of(int pixel)
{
   return (std::clamp(pixel, GRID_FIRST, GRID_LAST) - GRID_FIRST) / GRID_CELL;
}

static std::vector<Member> &cell_at(int x, int y)
{
   return cells[cell_of(x)][cell_of(y)];
}

static std::vector<Member>::iterator find_member(std::vector<Member> &cell, const CActor &a)
{
   return std::find_if(cell.begin(), cell.end(), [&a](const Member &m) { return m.actor == &a; });
}

// The squared distance from `a` to an actor standing on the whole pixel (x, y): from the other's
// whole pixel to this actor's exact place, each axis truncated toward zero.
static int squared_distance(const CActor &a, int x, int y)
{
   const int dx = whole(x - a.x);
   const int dy = whole(y - a.y);
   return dx * dx + dy * dy;
}

static CActor *nearest_in_list(const CActor &a, const ActorList &actors)
{
   CActor *nearest = nullptr;
   int nearest_distance = NEAR_DISTANCE_SQUARED;
   for (CActor *o : actors) {
      if (o == &a)
         continue;
      const int distance = squared_distance(a, whole(o->x), whole(o->y));
      if (distance < nearest_distance) {  // strictly: of equals the first stays
         nearest = o;
         nearest_distance = distance;
      }
   }
   return nearest;
}

// The grid's candidates come in no particular order, so each is given one number that orders by
// distance first and by place in the list next: the least number is the nearest actor and, of
// equals, the first.
static long long order_key(int distance, int rank)
{
   return static_cast<long long>(distance) << 32 | rank;
}

// Only whole pixels within 20 of this actor's own whole pixel can be nearer than 20 after the
// truncations, so the cells holding them are all there is to look at.
static CActor *nearest_in_grid(const CActor &a)
{
   const int x = whole(a.x), y = whole(a.y);
   const long long too_far = order_key(NEAR_DISTANCE_SQUARED, 0);
   long long least = too_far;
   for (int column = cell_of(x - NEAR_DISTANCE); column <= cell_of(x + NEAR_DISTANCE); column++)
      for (int row = cell_of(y - NEAR_DISTANCE); row <= cell_of(y + NEAR_DISTANCE); row++)
         for (const Member &m : cells[column][row])
            if (m.actor != &a)
               least = std::min(least, order_key(squared_distance(a, m.x, m.y), m.rank));
   return least < too_far ? ranked[least & RANK_BITS] : nullptr;
}

CActor *nearest_other(const CActor &a, const ActorList &actors)
{
   if (&actors == gathered)
      return nearest_in_grid(a);
   return nearest_in_list(a, actors);
}

void gather_crowd(const ActorList &list)
{
   for (auto &column : cells)
      for (std::vector<Member> &cell : column)
         cell.clear();
   ranked.assign(list.begin(), list.end());
   for (int rank = 0; rank < static_cast<int>(ranked.size()); rank++) {
      CActor *a = ranked[rank];
      const int x = whole(a->x), y = whole(a->y);
      cell_at(x, y).push_back({a, rank, x, y});
   }
   gathered = &list;
}

void disperse_crowd()
{
   gathered = nullptr;
}

void crowd_moved(const CActor &a, int from_x, int from_y)
{
   const int x = whole(a.x), y = whole(a.y);
   if (!gathered || (x == from_x && y == from_y))
      return;
   std::vector<Member> &from = cell_at(from_x, from_y);
   const auto m = find_member(from, a);
   if (m == from.end())
      return;  // not one of the gathered actors
   m->x = x;
   m->y = y;
   std::vector<Member> &to = cell_at(x, y);
   if (&to == &from)
      return;
   to.push_back(*m);
   from.erase(m);
}

void leave_crowd(const CActor &a)
{
   if (!gathered)
      return;
   std::vector<Member> &cell = cell_at(whole(a.x), whole(a.y));
   const auto m = find_member(cell, a);
   if (m != cell.end())
      cell.erase(m);
}
