// recording.h -- the running game kept as a replay while it is played, or a replay played back in
// its place: the game then reads the recorded ticks, and its state is checked against the
// recording's checkpoints as it goes.
#pragma once
#include <string>
#include "shell/replay.h"

// --- What a playback found (see start_playback) ---
extern int parted_at;            // the tick whose checkpoint did not match first; 0: none has
extern std::string parted_what;  // what differed there, in words
extern int ending_played;        // how the game played back ended (a GameEnding); 0: not yet

// A new game begins (new_game): with replays recorded and none playing back, what decides it is
// taken down (the seed and the numbers drawn so far, the volumes, the best score, the date) and
// every tick's input is kept from now on.
void start_recording();

// After each tick of the running game: every CHECKPOINT_TICKS ticks the play state's fingerprints
// are kept, or, playing back, compared with the recording's.
void checkpoint_tick();

// The game ends: its recording, finished with the score and the ending, is kept as the last game
// and, when it scored higher, as the best. Nothing is written while a replay plays back.
void finish_recording(int ending);

// Plays `replay` back from the next game on: seeds the sequence and draws what was drawn before
// the game began, takes the game's volumes and best score, hands the game its ticks instead of
// the devices and compares its checkpoints. The replay must outlive the playback.
void start_playback(const Replay &replay);
void stop_playback();
