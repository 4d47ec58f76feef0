// loop.h -- the main loop: pending ticks become logic steps, then one drawn frame.
#pragma once

// Works off pending ticks as logic steps, then draws and presents one frame; returns after the
// pass whose logic step met QUIT.
void main_loop();

// One pass of the loop: every pending tick as a logic step, then a frame (or the first frame
// without a step). The loop repeats it; its tests run it pass by pass. 0 once QUIT was met.
int loop_pass();
