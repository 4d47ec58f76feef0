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

// --- Pace ---
extern int rest_when_idle;  // 1: the loop and every wait give the processor back while idle

// The TICK_MS timer callback: counts one tick on both clocks and nothing else.
void tick_callback();

// Stores the state and logs its name.
void set_game_state(int state);

// One turn of a loop that waits for a tick, a key or the time: with resting on it gives the
// processor back for a millisecond, far less than a tick; else it returns at once and the wait
// spins, as the game always has.
void idle_turn();
