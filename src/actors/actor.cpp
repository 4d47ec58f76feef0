// actor.cpp -- making actors and the small operations play calls on them.
#include "actors/actor.h"
#include "actors/crowd.h"
#include "shell/archive.h"
#include "shell/log.h"
#include "shell/random.h"

static const int DEATH_TICKS = 120;  // the dying player's timer starts here and runs down to 1

CActor::CActor(int kind, int controlled)
   : x(0.0), y(0.0), kind(kind), controls(0), controlled(controlled), speed(0.0), vx(0.0), vy(0.0),
     still_ticks(0), idle_ticks(0), target_x(0), target_y(0), height(0.0), fall_speed(0.0),
     counter(0), sprite(nullptr), frame(0), frame_ticks(0), facing(0), facing_hold(0), wandering(0),
     entering(1), death_timer(0)
{
   // Only a bouncer draws from the shared sequence when made: its starting height, 100..139.
   if (kind == BOUNCER)
      height = 100 + random_draw() % 40;
}

CActor::~CActor()
{
   leave_crowd(*this);
}

void CActor::kill()
{
   log_message("    player died");
   death_timer = DEATH_TICKS;
}

int CActor::is_dead()
{
   return death_timer == 1 ? 1 : 0;
}

int CActor::get_death_timer()
{
   return death_timer;
}

void CActor::set_controls(int bits)
{
   controls = bits;
}

void CActor::add_controls(int bits)
{
   controls |= bits;
}

void CActor::set_sprite(BITMAP *sprite)
{
   this->sprite = sprite;
}

// The graphics object each kind starts with; the caller may replace it (landing effects do).
static int sprite_object(int kind, int variant)
{
   switch (kind) {
   case FROG:
      return GFX_FROG_0 + variant;
   case BOUNCER:
      return GFX_BOUNCER;
   case MARK_ANIMATION:
      return GFX_MARK_ANIM;
   default:
      return GFX_PLAYER;
   }
}

CActor *spawn_actor(int x, int y, int kind, int variant)
{
   CActor *actor = new CActor(kind, 0);
   actor->x = x;
   actor->y = y;
   actor->sprite = gfx_bitmap(sprite_object(kind, variant));
   return actor;
}
