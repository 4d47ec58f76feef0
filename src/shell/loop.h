// loop.h -- the fixed 50 Hz tick, the game states and the main loop.
#pragma once
#include <atomic>

enum GameState {
   NO_STATE = 0,
   TITLE = 1,       // title menu and options
   GOTO_TITLE = 2,  // passing state: the next logic step enters TITLE
   PLAY = 3,        // a game is running
   QUIT = 4         // the loop ends
};

// --- Clocks: raised by the timer thread, read and reset by the main thread ---
extern std::atomic<int> logic_ticks;  // 20 ms ticks not yet worked off; may dip to -1
extern std::atomic<int> timer_ticks;  // free-running 20 ms count, the clock of animations

// --- State ---
extern int game_state;  // one of GameState

// The 20 ms timer callback: counts one tick on both clocks and nothing else.
void tick_callback();

// Stores the state and logs its name.
void set_game_state(int state);

// Works off pending ticks as logic steps, then draws and presents one frame; returns after the
// pass whose logic step met QUIT.
void main_loop();

// The parts of the loop, exposed so that tests can drive them: one logic step (the state's step,
// the F1 key, the tick count); one drawn and presented frame; one pass of the loop (every pending
// tick, then a frame), which answers whether the loop goes on.
void logic_step();
void draw_frame();
int loop_pass();
