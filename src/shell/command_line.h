// command_line.h -- the program's options, read before anything else is done.
#pragma once
#include <cstdio>
#include <string>

// What the command line asks for.
enum CommandLine {
   PLAY_THE_GAME,  // options (if any) taken: start the game
   DONE,           // the usage or the version was printed
   MISUSED         // what was wrong and the usage were printed
};

// A recorded game to watch, check or draw instead of playing one, from --replay and its options.
struct ReplayChoice {
   std::string name;    // --replay FILE (or best, last); "" plays the game
   bool check = false;  // --check: the game's logic alone, without a display
   std::string gif;     // --gif OUT.gif: the game's pictures into an animated GIF
   double from = -1;    // --from SECONDS of the game, -1 when not given
   double to = -1;      // --to SECONDS
   int gif_scale = 1;   // --scale N with --gif: the GIF at N times 320x240
};
extern ReplayChoice replay_choice;

// Reads the options into this run's choices, which the preferences put over the file's (see
// preferences.h); nothing is opened or written. --help and --version print to `out`; an unknown
// option or a bad value prints one line saying what was wrong, then the usage, to `err`. Returns a
// CommandLine value.
int read_command_line(int argc, const char *const *argv, FILE *out, FILE *err);
