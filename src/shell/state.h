// state.h -- the game states and the two 20 ms clocks that every screen reads.
#pragma once
#include <atomic>

enum GameState {
   NO_STATE = 0,
   TITLE = 1,       // title menu and options
   GOTO_TITLE = 2,  // passing state: the next logic step enters TITLE
   PLAY = 3,        // a game is running
   QUIT = 4         // the loop ends
};

const int TICK_MS = 20;  // one logic step: 50 a second

// --- Clocks: raised by the timer thread, read and reset by the main thread ---
extern std::atomic<int> logic_ticks;  // 20 ms ticks not yet worked off; may dip to -1
extern std::atomic<int> timer_ticks;  // free-running 20 ms count, the clock of animations

// --- State ---
extern int game_state;  // one of GameState

// The TICK_MS timer callback: counts one tick on both clocks and nothing else.
void tick_callback();

// Stores the state and logs its name.
void set_game_state(int state);
