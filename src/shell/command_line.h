// command_line.h -- the program's options, read before anything else is done.
#pragma once
#include <cstdio>

// What the command line asks for.
enum CommandLine {
   PLAY_THE_GAME,  // options (if any) taken: start the game
   DONE,           // the usage or the version was printed
   MISUSED         // what was wrong and the usage were printed
};

// Reads the options into this run's choices, which the preferences put over the file's (see
// preferences.h); nothing is opened or written. --help and --version print to `out`; an unknown
// option or a bad value prints one line saying what was wrong, then the usage, to `err`. Returns a
// CommandLine value.
int read_command_line(int argc, const char *const *argv, FILE *out, FILE *err);
