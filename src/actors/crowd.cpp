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

// An actor in the grid: the whole pixel it stands on, and the next member of its cell. Members
// are kept in list order, so a member's index is its place in the list.
struct Member {
   CActor *actor;
   int x, y;
   int next;
};
static const int NONE = -1;  // the end of a cell

static std::vector<Member> members;               // for one pass; empty between passes
static int first_member[GRID_CELLS][GRID_CELLS];  // of each cell, or NONE
static const ActorList *gathered = nullptr;       // the list in the grid; null between passes

static int whole(double position)
{
   return static_cast<int>(position);  // toward zero
}

// Clamped first, so that an actor far outside falls into the outermost cell.
static int cell_of(int pixel)
{
   return (std::clamp(pixel, GRID_FIRST, GRID_LAST) - GRID_FIRST) / GRID_CELL;
}

static int &cell_at(int x, int y)
{
   return first_member[cell_of(x)][cell_of(y)];
}

static void put_in(int i)
{
   int &first = cell_at(members[i].x, members[i].y);
   members[i].next = first;
   first = i;
}

// Takes the member for `a` out of the cell at (x, y); its index, or NONE if it is not there.
static int take_out(const CActor &a, int x, int y)
{
   int *link = &cell_at(x, y);
   while (*link != NONE && members[*link].actor != &a)
      link = &members[*link].next;
   const int i = *link;
   if (i != NONE)
      *link = members[i].next;
   return i;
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
static long long order_key(int distance, int index)
{
   return static_cast<long long>(distance) << 32 | index;
}
static const long long INDEX_BITS = 0xffffffff;

// Only whole pixels within 20 of this actor's own whole pixel can be nearer than 20 after the
// truncations, so the cells holding them are all there is to look at.
static CActor *nearest_in_grid(const CActor &a)
{
   const int x = whole(a.x), y = whole(a.y);
   const long long too_far = order_key(NEAR_DISTANCE_SQUARED, 0);
   long long least = too_far;
   for (int column = cell_of(x - NEAR_DISTANCE); column <= cell_of(x + NEAR_DISTANCE); column++)
      for (int row = cell_of(y - NEAR_DISTANCE); row <= cell_of(y + NEAR_DISTANCE); row++)
         for (int i = first_member[column][row]; i != NONE; i = members[i].next) {
            const Member &m = members[i];
            if (m.actor != &a)
               least = std::min(least, order_key(squared_distance(a, m.x, m.y), i));
         }
   return least < too_far ? members[least & INDEX_BITS].actor : nullptr;
}

CActor *nearest_other(const CActor &a, const ActorList &actors)
{
   if (&actors == gathered)
      return nearest_in_grid(a);
   return nearest_in_list(a, actors);
}

void gather_crowd(const ActorList &list)
{
   std::fill(&first_member[0][0], &first_member[0][0] + GRID_CELLS * GRID_CELLS, NONE);
   members.clear();
   members.reserve(list.size());
   for (CActor *a : list) {
      members.push_back({a, whole(a->x), whole(a->y), NONE});
      put_in(static_cast<int>(members.size()) - 1);
   }
   gathered = &list;
}

// The members' memory goes back at once, so that games after games end with the memory they began
// with.
void disperse_crowd()
{
   std::vector<Member>().swap(members);
   gathered = nullptr;
}

void crowd_moved(const CActor &a, int from_x, int from_y)
{
   const int x = whole(a.x), y = whole(a.y);
   if (!gathered || (x == from_x && y == from_y))
      return;
   const int i = take_out(a, from_x, from_y);
   if (i == NONE)
      return;  // not one of the gathered actors
   members[i].x = x;
   members[i].y = y;
   put_in(i);
}

void leave_crowd(const CActor &a)
{
   if (gathered)
      take_out(a, whole(a.x), whole(a.y));
}
