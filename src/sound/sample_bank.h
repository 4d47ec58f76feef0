// sample_bank.h -- the decoded sounds, positional effects and looped music.
#pragma once
#include <allegro.h>
#include "sfx_data.h"

const int SAMPLE_SLOTS = 32;          // bank capacity
const int SOUND_OBJECTS = SFX_COUNT;  // sound archive objects 0..13 fill slots 0..13
static_assert(SOUND_OBJECTS <= SAMPLE_SLOTS, "every sound archive object needs a bank slot");

// --- Program-lifetime sound state ---
extern SAMPLE *sample_bank[SAMPLE_SLOTS];  // owned samples; an empty slot is silent
extern SAMPLE *current_music;              // the bank sample last started as music, or none

// Decodes sound archive objects 0..13 into slots 0..13; a failed object leaves its slot empty
// with a log line.
void load_sample_bank(const DATAFILE *archive);
void unload_sample_bank();

SAMPLE *get_sample(int index);

// Where effects are heard from: play points this at the player's coordinates for the length of
// a game, so that an effect fired in the middle of a tick hears the player where it has just
// moved. Without a listener (the title screen) effects sound centred at full effects volume.
void set_listener(const double *x, const double *y);
void clear_listener();

// Plays sample index once as heard at pixel (x, y): louder near the listener, panned by the
// horizontal distance, at a slightly random pitch. Draws rand() as the pitch needs it.
void play_effect(int index, int x, int y);

// Starts sample index as looped music at the music volume, replacing any music.
void play_music(int index);
void stop_music();

// Changes the volume of the playing music (not the setting).
void set_music_volume(int volume);
