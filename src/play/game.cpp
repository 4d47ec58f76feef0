// game.cpp -- the state of one game.
#include "play/game.h"
#include "sound/sample_bank.h"

// Defines the one shared copy of the running game's state, which set-up, ticks and drawing all
// work on.
ActorList actors;
CActor *player = nullptr;
CMap *current_map = nullptr;

int score = 0;
int new_high_score = 0;
int play_seconds = 0;
int second_ticks = 0;
int panel_counter = 0;
int frog_count = 0;
int frog_timer = 0;
int bouncer_timer = 0;
int marked_ticks = 0;
int bonus_timer = 0;
int banner_hold = 0;
int banner_target = 0;
int banner_pos = 0;
int game_over_ticks = 0;
int pause_ticks = 0;
int game_ticks = 0;

void player_effect(int index)
{
   // The casts drop the fraction of the position; player must not be null here.
   play_effect(index, static_cast<int>(player->x), static_cast<int>(player->y));
}
