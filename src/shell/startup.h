// startup.h -- bringing the program up and taking it down again.
#pragma once

extern int init_ok;  // set by the last step of start-up; only then are the settings saved at exit

// Every start-up step in order, logged; false after a failure was logged and shown to the user.
bool init_game();

// Releases whatever start-up made, in order, and saves the settings after a complete start-up.
void exit_game();

// The whole program: start-up, main loop, thanks screen, shutdown. 0 after a normal run, -1 when
// start-up failed.
int run_game();
