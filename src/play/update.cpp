// update.cpp -- one tick of a game: the keys, new actors, every actor's update, landings, marked
// tiles, the bonus, the banner and the clock. Pause and game over are steps of it (pause.cpp).
#include <algorithm>
#include <allegro.h>
#include "actors/crowd.h"
#include "play/game.h"
#include "play/pause.h"
#include "play/play.h"
#include "play/recording.h"
#include "play/spawn.h"
#include "play/update.h"
#include "sfx_data.h"
#include "shell/archive.h"
#include "shell/input.h"
#include "shell/random.h"
#include "shell/settings.h"

static const int LANDING_DX = -32, LANDING_DY = -8;  // the effect's corner from the bouncer
static const int FEET_DX = 8, FEET_DY = 4;           // where the player stands, from its corner
static const int MARKED_SOUND_EVERY = 20;  // on marked tiles, a warning at 1, 21, 41, ... and
                                           // death at MARKED_DEATH
static const int BONUS = 100;
static const int FIRST_BONUS_WAIT = 300;  // a new game's first bonus in 300..499 ticks
static const int FIRST_BONUS_RANGE = 200;
static const int BONUS_CHANCE_ABOVE = 90;  // once due, rand() % 100 above this: 9 in 100
static const int BONUS_WAIT = 100;         // the next bonus in 100..599 ticks...
static const int BONUS_WAIT_RANGE = 500;
static const int BONUS_LIMIT = 300;  // ...or at most 300, less 10 per frog, when that is longer
static const int BONUS_LIMIT_PER_FROG = 10;
static const int QUICK_BONUS_ABOVE = 94;  // rand() % 100 above this: the next one in 50 ticks
static const int QUICK_BONUS_WAIT = 50;
static const int BANNER_HOLD = 100;   // ticks from a bonus until the banner is gone again
static const int BANNER_LEAVES = 49;  // the banner starts back down at this many ticks left
static const int BANNER_SHOWN = 95;
static const int BANNER_STEP = 8;
static const int SECOND_TICKS = 51;  // the HUD clock moves every 51 ticks...
static const int CLOCK_WRAP = 1000;  // ...and shows 0..999

void update_pass(ActorList &list, CMap *map, std::vector<CActor *> &landed)
{
   gather_crowd(list);  // each frog's search for its nearest neighbour looks only around it
   auto it = list.begin();
   while (it != list.end()) {
      CActor *actor = *it;
      int result = actor->update(map, list);
      while (result == LANDED) {
         landed.push_back(actor);
         result = actor->update(map, list);
      }
      if (result == KEEP) {
         ++it;
         continue;
      }
      // Gone from the landed list too, before its memory can be handed to a new actor.
      landed.erase(std::remove(landed.begin(), landed.end(), actor), landed.end());
      delete actor;
      it = list.erase(it);
   }
   disperse_crowd();
}

static void read_player_input()
{
   player->set_controls(0);
   if (player->get_death_timer())
      return;
   if (key_held(KEY_LEFT))
      player->add_controls(MOVE_LEFT);
   if (key_held(KEY_RIGHT))
      player->add_controls(MOVE_RIGHT);
   if (key_held(KEY_DOWN))
      player->add_controls(MOVE_DOWN);
   if (key_held(KEY_UP))
      player->add_controls(MOVE_UP);
}

// Landing effects are first updated in the next tick.
void add_landing_effects(const std::vector<CActor *> &landed)
{
   for (CActor *bouncer : landed) {
      CActor *effect = spawn_actor(static_cast<int>(bouncer->x) + LANDING_DX,
                                   static_cast<int>(bouncer->y) + LANDING_DY, LANDING_EFFECT, 0);
      effect->set_sprite(gfx_bitmap(GFX_LANDING));
      actors.push_back(effect);
   }
}

// The time on marked tiles counts up on them and down off them; 50 kills. A dying player's
// count only falls.
void count_marked_ticks()
{
   const int x = static_cast<int>(player->x) + FEET_DX;
   const int y = static_cast<int>(player->y) + FEET_DY;
   if (current_map->is_marked_at(x, y) && !player->get_death_timer()) {
      marked_ticks++;
      if (marked_ticks % MARKED_SOUND_EVERY == 1)
         player_effect(SFX_MARKED);
      if (marked_ticks == MARKED_DEATH) {
         player_effect(SFX_DEATH);
         player->kill();
      }
   } else if (marked_ticks > 0) {
      marked_ticks--;
   }
}

// With few frogs the wait is often the limit; with 21 or more the limit is below every draw.
static int next_bonus_wait()
{
   const int wait = BONUS_WAIT + random_draw() % BONUS_WAIT_RANGE;
   const int limit = BONUS_LIMIT - BONUS_LIMIT_PER_FROG * frog_count;
   int next = wait <= limit ? limit : BONUS_WAIT + random_draw() % BONUS_WAIT_RANGE;
   if (random_draw() % 100 > QUICK_BONUS_ABOVE)
      next = QUICK_BONUS_WAIT;
   return next;
}

static void raise_score()
{
   score += BONUS;
   if (score <= high_score)
      return;
   high_score = score;
   if (!new_high_score) {  // once per game, at the first bonus past the old best
      player_effect(SFX_HIGH_SCORE);
      new_high_score = 1;
   }
}

void start_bonus_timer()
{
   bonus_timer = FIRST_BONUS_WAIT + random_draw() % FIRST_BONUS_RANGE;
}

// The timer runs down through 0 into negative values; from then on each tick has a chance of
// a bonus, until game over.
void hand_out_bonus()
{
   if (bonus_timer >= 0) {
      bonus_timer--;
      return;
   }
   if (random_draw() % 100 <= BONUS_CHANCE_ABOVE || game_over_ticks != 0) {
      bonus_timer--;
      return;
   }
   bonus_timer = next_bonus_wait();
   raise_score();
   player_effect(SFX_BONUS);
   banner_hold = BANNER_HOLD;
   banner_target = BANNER_SHOWN;
}

void move_banner()
{
   if (banner_hold != 0) {
      banner_hold--;
      if (banner_hold <= BANNER_LEAVES)
         banner_target = BANNER_AT_REST;
   }
   if (banner_pos > banner_target)
      banner_pos = std::max(banner_target, banner_pos - BANNER_STEP);
   if (banner_pos < banner_target)
      banner_pos = std::min(banner_target, banner_pos + BANNER_STEP);
}

void advance_clock()
{
   second_ticks++;
   if (second_ticks < SECOND_TICKS)
      return;
   second_ticks = 0;
   play_seconds = (play_seconds + 1) % CLOCK_WRAP;
}

// The steps of a tick, which may end it early.
static void play_tick()
{
   if (pause_ticks != 0 && !paused_tick())
      return;
   read_player_input();
   create_frog();
   create_bouncer();
   create_mark_animation();
   std::vector<CActor *> landed;
   update_pass(actors, current_map, landed);
   add_landing_effects(landed);
   count_marked_ticks();
   if (!game_over_step())
      return;  // the game has ended: nothing of it is left to touch
   hand_out_bonus();
   move_banner();
   pause_entry();
   advance_clock();
}

// The keys are read once for the whole tick, which is what a replay keeps of it.
void play_update()
{
   begin_input_tick();
   play_tick();
   end_input_tick();
   game_ticks++;
   checkpoint_tick();
}
