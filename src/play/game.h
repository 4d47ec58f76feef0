// game.h -- the state of one game: its actors, its map and the play variables.
#pragma once
#include "actors/actor.h"
#include "map/map.h"

const int FIELD_CELLS = 15;                      // the level's map is this many cells square...
const int FIELD_SIZE = FIELD_CELLS * CELL_SIZE;  // ...so it fills the left 240 x 240 pixels
const int MARKED_DEATH = 50;                     // ticks on marked tiles that kill the player
const int BANNER_AT_REST = 240;  // the bonus banner's place out of sight, below the picture

// --- Objects of the running game (empty / null when no game runs) ---
extern ActorList actors;   // every live actor in insertion order, owned; the player first
extern CActor *player;     // the first entry of actors, not owned
extern CMap *current_map;  // owned

// --- Play variables, for the length of one game (new_game and start_level set them) ---
extern int score;            // points of this game
extern int new_high_score;   // 1 once score has passed high_score in this game
extern int play_seconds;     // the HUD clock, 0..999
extern int second_ticks;     // ticks towards the next advance of play_seconds
extern int panel_counter;    // second number on the HUD's first row; nothing changes it
extern int frog_count;       // frogs made in this game (they are never removed)
extern int frog_timer;       // ticks before a new frog may come
extern int bouncer_timer;    // ticks until the next bouncer
extern int marked_ticks;     // time on marked tiles: up on them, down off them
extern int bonus_timer;      // countdown to the next bonus; runs on into negative values
extern int banner_hold;      // ticks the bonus banner has left to stay
extern int banner_target;    // y the banner moves towards (BANNER_AT_REST when none is due)
extern int banner_pos;       // y of the banner
extern int game_over_ticks;  // 0 while the game is on; ticks since game over
extern int pause_ticks;      // 0 while not paused; ticks of the pause, up to 100
extern int game_ticks;       // ticks played in this game, the level's first one included

// Plays an effect where the player stands, as every effect of the game itself is heard.
void player_effect(int index);
