// loop.h -- the main loop: pending ticks become logic steps, then one drawn frame.
#pragma once
#include <cstddef>

// Works off pending ticks as logic steps, then draws and presents one frame; returns after the
// pass whose logic step met QUIT.
void main_loop();

// Plays the running game back from its recording, in the window, until its `ticks` recorded ticks
// are played, the game has ended, the watcher presses ESC or the game is asked to quit from
// outside: at the pace it was played (the same catch-up and pauses), four times as fast while the
// watcher holds RIGHT, standing still after a press of SPACE until the next. F1 takes a
// screenshot. The picture is marked as a replay beside the field.
void watch_loop(size_t ticks);

// One pass of the loop: every pending tick as a logic step, then a frame (or the first frame
// without a step). The loop repeats it; its tests run it pass by pass. 0 once QUIT was met.
int loop_pass();
