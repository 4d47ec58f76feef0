// behaviour.cpp -- one tick of every kind of actor: walking, fleeing, wandering, bouncing, fading.
#include <cmath>
#include "actors/actor.h"
#include "actors/crowd.h"
#include "map/map.h"
#include "sfx_data.h"
#include "shell/random.h"
#include "sound/sample_bank.h"

static const double FROG_SPEED = 1.5;
static const double PLAYER_SPEED = 1.0;
static const double GRAVITY = 0.1;       // added to a bouncer's fall speed every tick
static const double BOUNCER_STEP = 3.0;  // pixels a bouncer moves left every tick
static const int BOUNCER_GONE_X = -50;
static const int MARK_FRAMES = 8;
static const int MARK_FRAME_TICKS = 4;
static const int LANDING_TICKS = 6;
static const int PLAYER_FRAME_MOVES = 8;  // moves to another whole pixel per walking frame...
static const int FROG_FRAME_MOVES = 6;    // ...so a frog's legs go faster than the player's
static const int FACING_HOLD_TICKS = 10;  // an AI actor keeps a facing this long before turning
static const int STILL_LIMIT = 10;        // ticks without moving that end a wander
static const int IDLE_LIMIT = 50;         // more idle ticks than this start a wander
static const int ARRIVED_DISTANCE = 32;   // a wander ends this close to its target on both axes
static const double PLAYER_WEIGHT = 1.0;  // how hard a frog is pushed away from the player...
static const double OTHER_WEIGHT = 0.2;   // ...and from anything else

// An axis-aligned box whose bounds are exclusive.
struct Box {
   double left, top, right, bottom;
};
static const Box INNER_BOX = {5, 21, 219, 227};   // a frog is confined to it once inside
static const Box PLAYER_BOX = {0, 16, 224, 232};  // the player may stand on these bounds too

static int trunc_int(double value)
{
   return static_cast<int>(value);
}

// The library's table-based cosine and sine of the direction from (x, y) toward (px, py).
static void direction_toward(double x, double y, double px, double py, double &c, double &s)
{
   const fixed angle = fixatan2(ftofix(py - y), ftofix(px - x));
   c = fixtof(fixcos(angle));
   s = fixtof(fixsin(angle));
}

static double clamp(double value, double limit)
{
   if (value < -limit)
      return -limit;
   if (value > limit)
      return limit;
   return value;
}

// --- Bouncer, mark animation, landing effect ---

// The cell it lands on, one to its right and two to its left.
static void mark_landing_row(CMap *map, int x, int y)
{
   map->mark_at(x, y);
   map->mark_at(x + CELL_SIZE, y);
   map->mark_at(x - CELL_SIZE, y);
   map->mark_at(x - 2 * CELL_SIZE, y);
}

static int update_bouncer(CActor &a, CMap *map)
{
   a.x -= BOUNCER_STEP;
   if (a.x < BOUNCER_GONE_X)
      return FINISHED;
   // It comes into view as it passes the map's right edge.
   if (a.counter == 0 && a.x < CELL_SIZE * map->width) {
      a.counter = 1;
      play_effect(SFX_BOUNCER_NEAR, trunc_int(a.x), trunc_int(a.y));
   }
   const double speed = a.fall_speed + GRAVITY;
   const double height = a.height - speed;
   if (height >= 0) {
      a.fall_speed = speed;
      a.height = height;
      return KEEP;
   }
   // Bounces back up with the speed it hit the ground with.
   a.height = 0;
   a.fall_speed = -speed;
   play_effect(SFX_BOUNCER_LAND, trunc_int(a.x), trunc_int(a.y));
   mark_landing_row(map, trunc_int(a.x), trunc_int(a.y));
   return LANDED;
}

static int update_mark_animation(CActor &a)
{
   a.frame_ticks++;
   if (a.frame_ticks < MARK_FRAME_TICKS)
      return KEEP;
   a.frame_ticks = 0;
   a.frame++;
   return a.frame == MARK_FRAMES ? FINISHED : KEEP;
}

static int update_landing_effect(CActor &a)
{
   a.counter++;
   return a.counter >= LANDING_TICKS ? FINISHED : KEEP;
}

// --- Walkers: the player and the frogs ---

static void move_by_controls(CActor &a)
{
   if (a.controls & MOVE_UP) {
      a.y -= a.speed;
      a.facing = FACE_UP;
   }
   if (a.controls & MOVE_DOWN) {
      a.y += a.speed;
      a.facing = FACE_DOWN;
   }
   if (a.controls & MOVE_LEFT) {
      a.x -= a.speed;
      a.facing = FACE_LEFT;
   }
   if (a.controls & MOVE_RIGHT) {
      a.x += a.speed;
      a.facing = FACE_RIGHT;
   }
   if (a.death_timer > 1)
      a.death_timer--;
}

static void move_by_velocity(CActor &a)
{
   a.x += a.vx;
   a.y += a.vy;
   int candidate;
   double magnitude;
   // A slight bias to the sideways poses, so a diagonal walk faces left or right.
   if (std::fabs(a.vx) > std::fabs(a.vy) - 0.3) {
      candidate = a.vx >= 0 ? FACE_RIGHT : FACE_LEFT;
      magnitude = std::fabs(a.vx);
   } else {
      candidate = a.vy < 0 ? FACE_UP : FACE_DOWN;
      magnitude = std::fabs(a.vy);
   }
   if (magnitude > 0.1 && a.facing_hold == 0) {
      a.facing = candidate;
      a.facing_hold = FACING_HOLD_TICKS;
   }
}

static bool inside(const Box &box, double x, double y)
{
   return box.left < x && x < box.right && box.top < y && y < box.bottom;
}

// An entering frog is steered inward at half speed; its position is left alone.
static void steer_inward(CActor &a)
{
   const double inward = 0.5 * a.speed;
   if (a.x < INNER_BOX.left)
      a.vx = inward;
   if (a.x > INNER_BOX.right)
      a.vx = -inward;
   if (a.y < INNER_BOX.top)
      a.vy = inward;
   if (a.y > INNER_BOX.bottom)
      a.vy = -inward;
}

// Each axis on its own, so an actor against an edge still slides along it; a refused axis falls
// back to the whole pixel it started the tick on.
static void confine(CActor &a, const Box &box, int ox, int oy)
{
   if (a.x < box.left || a.x > box.right)
      a.x = ox;
   if (a.y < box.top || a.y > box.bottom)
      a.y = oy;
}

static void keep_inside(CActor &a, int ox, int oy)
{
   if (a.kind == PLAYER)
      confine(a, PLAYER_BOX, ox, oy);
   else if (a.entering)
      steer_inward(a);
   else
      confine(a, INNER_BOX, ox, oy);
}

static void animate_walker(CActor &a, int ox, int oy)
{
   if (trunc_int(a.x) == ox && trunc_int(a.y) == oy) {
      a.idle_ticks++;
      a.still_ticks++;
      if (a.still_ticks >= STILL_LIMIT) {
         a.still_ticks = 0;
         a.wandering = 0;
         a.frame = 0;
      }
      return;
   }
   a.frame_ticks++;
   if (a.frame_ticks >= (a.kind == PLAYER ? PLAYER_FRAME_MOVES : FROG_FRAME_MOVES)) {
      a.frame_ticks = 0;
      a.frame = (a.frame + 1) % WALK_FRAMES;
   }
   a.still_ticks = 0;
   a.idle_ticks = 0;
}

// A target at least a cell inside every edge of the map. The three draws come in this order:
// target x, target y, then the call played.
static void start_wander(CActor &a, CMap *map)
{
   a.target_x = CELL_SIZE + random_draw() % (CELL_SIZE * (map->width - 2));
   a.wandering = 1;
   a.frame = 1;
   a.target_y = CELL_SIZE + random_draw() % (CELL_SIZE * (map->height - 2));
   play_effect(SFX_FROG_CALL_A + random_draw() % 2, trunc_int(a.x), trunc_int(a.y));
}

static void steer_wander(CActor &a)
{
   double c, s;
   direction_toward(a.x, a.y, a.target_x, a.target_y, c, s);
   a.vx = c * a.speed * 0.5;
   a.vy = s * a.speed * 0.5;
   if (std::fabs(a.x - a.target_x) < ARRIVED_DISTANCE &&
       std::fabs(a.y - a.target_y) < ARRIVED_DISTANCE) {
      a.wandering = 0;
      a.idle_ticks = 0;
   }
}

static void keep_away(CActor &a, ActorList &actors)
{
   CActor *o = nearest_other(a, actors);
   if (!o) {
      if (a.kind == FROG && !a.wandering)
         a.vx = a.vy = 0;
      return;
   }
   const double weight = o->kind == PLAYER ? PLAYER_WEIGHT : OTHER_WEIGHT;
   double c, s;
   direction_toward(a.x, a.y, trunc_int(o->x), trunc_int(o->y), c, s);
   a.vx = clamp(a.vx - a.speed * c * weight, a.speed);
   a.vy = clamp(a.vy - a.speed * s * weight, a.speed);
}

static int update_walker(CActor &a, CMap *map, ActorList &actors)
{
   a.speed = a.kind == FROG ? FROG_SPEED : PLAYER_SPEED;
   const int ox = trunc_int(a.x), oy = trunc_int(a.y);
   if (a.facing_hold > 0)
      a.facing_hold--;
   if (a.controlled)
      move_by_controls(a);
   else
      move_by_velocity(a);
   if (inside(INNER_BOX, a.x, a.y))
      a.entering = 0;
   keep_inside(a, ox, oy);
   animate_walker(a, ox, oy);
   if (a.idle_ticks > IDLE_LIMIT && !a.entering && !a.controlled)
      start_wander(a, map);
   if (a.wandering)
      steer_wander(a);
   if (a.kind == PLAYER || a.entering)
      return KEEP;
   keep_away(a, actors);
   return KEEP;
}

static int update_by_kind(CActor &a, CMap *map, ActorList &actors)
{
   switch (a.kind) {
   case BOUNCER:
      return update_bouncer(a, map);
   case MARK_ANIMATION:
      return update_mark_animation(a);
   case LANDING_EFFECT:
      return update_landing_effect(a);
   default:
      return update_walker(a, map, actors);
   }
}

// Only an actor's own update moves it, so this is where the crowd's grid learns of every move.
int CActor::update(CMap *map, ActorList &actors)
{
   const int from_x = trunc_int(x), from_y = trunc_int(y);
   const int result = update_by_kind(*this, map, actors);
   crowd_moved(*this, from_x, from_y);
   return result;
}
