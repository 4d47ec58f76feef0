// play.h -- one game, as the main loop and the title menu see it.
#pragma once

// Resets the play variables for a new game (the high score stays).
void new_game();

// Builds the level (the player, a map without pockets, the first frog), runs its first tick,
// fades its first picture in and starts its sound. Needs no game to be running.
void start_level();

// Deletes every actor and the map; safe when no game is running.
void end_game();

// Ends the running game as the player (or the world outside) ended it, a GameEnding: its replay is
// finished and kept, then end_game.
void finish_game(int ending);

// One 20 ms tick of the game: keys, new actors, every actor's update, marked tiles, game over,
// the bonus, pause and the clock. Leaving the game from the pause or the game-over screen ends
// the game and switches to GOTO_TITLE.
void play_update();

// Draws the game into the back buffer: map, actors by depth, HUD, banner and overlays.
void play_render();
