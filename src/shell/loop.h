// loop.h -- the main loop: pending ticks become logic steps, then one drawn frame.
#pragma once

// Works off pending ticks as logic steps, then draws and presents one frame; returns after the
// pass whose logic step met QUIT.
void main_loop();

// The parts of the loop, exposed so that tests can drive them: one logic step (the state's step,
// the F1 key, the tick count); one drawn and presented frame; one pass of the loop (every pending
// tick, then a frame), which answers whether the loop goes on.
void logic_step();
void draw_frame();
int loop_pass();
