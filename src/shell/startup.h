// startup.h -- bringing the program up and taking it down again.
#pragma once

extern int init_ok;  // set by the last step of start-up; only then are the settings saved at exit

// Every start-up step in order, logged; false after a failure was logged and shown to the user.
bool init_game();

// The two splash screens, each until its time is up or SPACE or ESC (a pad's south, east or
// start) is held.
void run_splashes();

// Releases whatever start-up made, in order, and saves the settings after a complete start-up.
void exit_game();

// The program's exit codes.
const int EXIT_DONE = 0;           // a normal run, however it was ended; or the help or version
const int EXIT_NO_FOLDER = 1;      // no per-user folder to keep the game's files in
const int EXIT_MISUSED = 2;        // an unknown option or a bad value
const int EXIT_FAILED_START = -1;  // start-up failed (no display, no archives, ...)
// With --replay:
const int EXIT_REPLAY_PARTED = 1;  // --check: the game parted from the recording; --gif: not made
const int EXIT_BAD_REPLAY = 2;     // the replay file cannot be used

// The whole program: the command line, start-up, main loop, thanks screen, shutdown. Returns one
// of the exit codes.
int run_game(int argc, const char *const *argv);
