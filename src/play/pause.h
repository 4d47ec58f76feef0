// pause.h -- the pause and the game-over screen: their steps in a tick and their overlays.
#pragma once

// A tick while paused: the band opens, the clocks stand still; ESC quits the game, any other
// buffered key resumes it. True when the game resumed and the tick goes on.
bool paused_tick();

// Starts game over once the player is dead, counts its ticks, and leaves for the title on SPACE
// or ESC after the first 32. False when the game was left and the tick must end.
bool game_over_step();

// ESC pauses a running game.
void pause_entry();

void draw_game_over();
void draw_pause_overlay();
