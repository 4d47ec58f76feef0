// spawn.cpp -- the actors that enter during a game: frogs from the edges, bouncers from the right,
// mark animations on marked tiles. Each draws its random numbers in a fixed order, because the
// whole game shares one rand() sequence.
#include <algorithm>
#include <cstdlib>
#include "play/game.h"
#include "play/tick.h"

static const int FROG_CHANCE_ABOVE = 95;  // rand() % 100 above this: a frog comes (4 in 100)
static const int FROG_WAIT = 200;         // ticks before the next frog, plus 10 per frog
static const int FROG_WAIT_PER_FROG = 10;
static const int VARIANT_CHANCE_ABOVE = 70;  // rand() % 100 above this picks a rarer frog
static const int OFF_EDGE = 16;              // a frog starts this far outside the map
static const int INSET = 30;                 // ...at 30..209 along its edge
static const int BOUNCER_START_X = 300;      // bouncers start 300..539 pixels right of the map
static const int BOUNCER_WAIT = 200;         // ticks to the next bouncer, less 20 per frog...
static const int BOUNCER_WAIT_PER_FROG = 20;
static const int BOUNCER_MIN_WAIT = 20;   // ...but never below 20
static const int MARK_CHANCE_ABOVE = 50;  // rand() % 100 above this: try a mark animation

enum Edge { LEFT_EDGE = 0, RIGHT_EDGE = 1, TOP_EDGE = 2, BOTTOM_EDGE = 3 };

// Up to 7 frogs every one is green; later ones may be of the rarer colours.
static int frog_variant()
{
   if (frog_count > 7 && std::rand() % 100 > VARIANT_CHANCE_ABOVE)
      return 2;
   if (frog_count > 15 && std::rand() % 100 > VARIANT_CHANCE_ABOVE)
      return 1;
   return 0;
}

// A random point 30..209 along a random edge, just outside the map.
static void place_on_edge(CActor &frog)
{
   const int along_x = INSET + std::rand() % (FIELD_SIZE - 2 * INSET);
   const int along_y = INSET + std::rand() % (FIELD_SIZE - 2 * INSET);
   const int edge = std::rand() % 4;
   frog.x = edge == LEFT_EDGE ? -OFF_EDGE : edge == RIGHT_EDGE ? FIELD_SIZE : along_x;
   frog.y = edge == TOP_EDGE ? -OFF_EDGE : edge == BOTTOM_EDGE ? FIELD_SIZE : along_y;
}

void create_frog()
{
   if (frog_timer != 0) {
      frog_timer--;
      return;
   }
   if (std::rand() % 100 <= FROG_CHANCE_ABOVE)
      return;  // the timer stays 0: the chance comes again next tick
   const int variant = frog_variant();
   CActor *frog = spawn_actor(0, 0, FROG, variant);
   place_on_edge(*frog);
   actors.push_back(frog);
   frog_count++;
   frog_timer = FROG_WAIT + FROG_WAIT_PER_FROG * frog_count;
}

// The more frogs, the more often bouncers come.
void create_bouncer()
{
   if (bouncer_timer != 0) {
      bouncer_timer--;
      return;
   }
   CActor *bouncer = spawn_actor(0, 0, BOUNCER, 0);  // draws its starting height
   bouncer->x = BOUNCER_START_X + std::rand() % FIELD_SIZE;
   bouncer->y = std::rand() % FIELD_SIZE;
   actors.push_back(bouncer);
   bouncer_timer = std::max(BOUNCER_MIN_WAIT, BOUNCER_WAIT - BOUNCER_WAIT_PER_FROG * frog_count);
}

void create_mark_animation()
{
   if (std::rand() % 100 <= MARK_CHANCE_ABOVE)
      return;
   const int x = std::rand() % FIELD_SIZE;
   const int y = std::rand() % FIELD_SIZE;
   if (current_map->is_marked_at(x, y))
      actors.push_back(spawn_actor(x, y, MARK_ANIMATION, 0));
}
