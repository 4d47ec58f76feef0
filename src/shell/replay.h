// replay.h -- replay files: one game kept as what decided it (the seed and the numbers drawn
// before it began, the volumes and the best score it began with) and what the game read in each
// of its ticks, with fingerprints of the play state every CHECKPOINT_TICKS ticks to tell where a
// playback parts from the recording. A small binary format of the game's own, little-endian.
#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include "shell/input.h"

// How a recorded game ended.
enum GameEnding {
   ENDED_AT_GAME_OVER = 1,  // the player left the game-over screen
   ENDED_FROM_PAUSE = 2,    // the player quit to the title from the pause
   ENDED_FROM_OUTSIDE = 3   // the window was closed, a signal came: the last tick played is the end
};

const int CHECKPOINT_TICKS = 50;          // a checkpoint after every this many ticks of a game
const char REPLAY_ENDING[] = ".mfr";      // the files' names end so
const char REPLAYS_FOLDER[] = "replays";  // the kept ones', among the game's own files

// Fingerprints of the play state after a tick: a changed value changes its fingerprint, nearly
// always, so that a playback can tell which part of the state parted first.
struct Checkpoint {
   unsigned short player;  // the player's position
   unsigned char actors;   // how many actors there are
   unsigned char score;
   unsigned char marked;  // marked_ticks
   unsigned char draws;   // numbers drawn since the seed
};

struct Replay {
   std::string version;                  // of the game that recorded it
   unsigned seed = 0;                    // the sequence's seed at start-up...
   unsigned long long draws_before = 0;  // ...and the numbers drawn from it before the game began
   int sound_volume = 0;                 // effects draw numbers only while this is above 0
   int music_volume = 0;
   int best_before = 0;  // the best score as the game began: beating it plays a sound
   int final_score = 0;
   int ending = ENDED_FROM_OUTSIDE;      // a GameEnding
   long long date = 0;                   // when the game began, in seconds since 1970 (UTC)
   std::vector<InputRun> input;          // what its ticks read, from the level's first tick on
   std::vector<Checkpoint> checkpoints;  // after ticks CHECKPOINT_TICKS, 2 * CHECKPOINT_TICKS, ...
                                         // while the game still ran
};

// --- Preference ---
extern int record_replays;  // 1: every game is kept in the replays folder as it ends

// The 32-bit FNV-1a hash of the bytes: what the fingerprints and the files' check are made of.
unsigned fingerprint(const void *bytes, size_t size);

// The file's bytes.
std::vector<unsigned char> encode_replay(const Replay &replay);

// Reads the bytes of a file; false, with what is wrong in `problem` (a few words, no file name),
// when they are not a whole, sound replay of this version of the game.
bool decode_replay(const unsigned char *bytes, size_t size, Replay &replay, std::string &problem);

// The file at `path`, read and decoded; false, with what is wrong in `problem`, when it cannot be
// used (missing, a folder, too large, damaged, ...).
bool read_replay(const std::string &path, Replay &replay, std::string &problem);

// Writes the replay whole or not at all: a file that cannot be finished leaves what was there.
bool write_replay(const std::string &path, const Replay &replay);

// The file a replay's name stands for: "best" and "last" are the kept ones, any other is a path.
std::string replay_path(const std::string &name);

// A finished game is kept: as "last.mfr", and as "best.mfr" when that holds no game with as high
// a score (or cannot be used). False, with what went wrong, when a file could not be written.
bool keep_replay(const Replay &replay, std::string &problem);
