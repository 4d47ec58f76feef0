// spawn.cpp -- the actors that enter during a game: frogs from the edges, bouncers from the right,
// mark animations on marked tiles. Each draws its random numbers in a fixed order, because the
// whole game shares one rand() sequence.
#include <algorithm>
#include "play/spawn.h"
#include "play/game.h"
#include "shell/log.h"
#include "shell/random.h"

static const int FIRST_FROG_WAIT = 150;   // ticks before a new game's second frog may come
static const int FROG_CHANCE_ABOVE = 95;  // rand() % 100 above this: a frog comes (4 in 100)
static const int FROG_WAIT = 200;         // ticks before the next frog, plus 10 per frog
static const int FROG_WAIT_PER_FROG = 10;
static const int ALL_GREEN_UP_TO = 7;     // the first frogs are all green; after this many frogs...
static const int TWO_COLOURS_UP_TO = 15;  // ...some are of a second colour, after this many a third
static const int VARIANT_CHANCE_ABOVE = 70;  // rand() % 100 above this picks a rarer frog
static const int FROG_INSET = 30;  // frogs start at least this far inside the map's edges...
static const int OFF_EDGE = 16;    // ...and, after the first, this far outside the map
static const int FIRST_BOUNCER_WAIT = 300;
static const int BOUNCER_START_X = 300;  // bouncers start 300..539 pixels right of the map
static const int BOUNCER_WAIT = 200;     // ticks to the next bouncer, less 20 per frog...
static const int BOUNCER_WAIT_PER_FROG = 20;
static const int BOUNCER_MIN_WAIT = 20;   // ...but never below 20
static const int MARK_CHANCE_ABOVE = 50;  // rand() % 100 above this: try a mark animation

enum Edge { LEFT_EDGE = 0, RIGHT_EDGE = 1, TOP_EDGE = 2, BOTTOM_EDGE = 3 };

void start_spawn_timers()
{
   frog_timer = FIRST_FROG_WAIT;
   bouncer_timer = FIRST_BOUNCER_WAIT;
}

// A coordinate 30..209: at least the inset inside both edges of the map.
static int inset_coordinate()
{
   return FROG_INSET + random_draw() % (FIELD_SIZE - 2 * FROG_INSET);
}

// The first frog starts inside the map; x is drawn before y.
void create_first_frog()
{
   log_message("  creating frogs");
   frog_count = 0;
   CActor *frog = spawn_actor(0, 0, FROG, 0);
   frog->x = inset_coordinate();
   frog->y = inset_coordinate();
   actors.push_back(frog);
   frog_count = 1;
}

// The first frogs are all green; later ones may be of the rarer colours.
static int frog_variant()
{
   if (frog_count > ALL_GREEN_UP_TO && random_draw() % 100 > VARIANT_CHANCE_ABOVE)
      return 2;
   if (frog_count > TWO_COLOURS_UP_TO && random_draw() % 100 > VARIANT_CHANCE_ABOVE)
      return 1;
   return 0;
}

// A random point 30..209 along a random edge, just outside the map.
static void place_on_edge(CActor &frog)
{
   const int along_x = inset_coordinate();
   const int along_y = inset_coordinate();
   const int edge = random_draw() % 4;
   frog.x = edge == LEFT_EDGE ? -OFF_EDGE : edge == RIGHT_EDGE ? FIELD_SIZE : along_x;
   frog.y = edge == TOP_EDGE ? -OFF_EDGE : edge == BOTTOM_EDGE ? FIELD_SIZE : along_y;
}

void create_frog()
{
   if (frog_timer != 0) {
      frog_timer--;
      return;
   }
   if (random_draw() % 100 <= FROG_CHANCE_ABOVE)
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
   bouncer->x = BOUNCER_START_X + random_draw() % FIELD_SIZE;
   bouncer->y = random_draw() % FIELD_SIZE;
   actors.push_back(bouncer);
   bouncer_timer = std::max(BOUNCER_MIN_WAIT, BOUNCER_WAIT - BOUNCER_WAIT_PER_FROG * frog_count);
}

void create_mark_animation()
{
   if (random_draw() % 100 <= MARK_CHANCE_ABOVE)
      return;
   const int x = random_draw() % FIELD_SIZE;
   const int y = random_draw() % FIELD_SIZE;
   if (current_map->is_marked_at(x, y))
      actors.push_back(spawn_actor(x, y, MARK_ANIMATION, 0));
}
