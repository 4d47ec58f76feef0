// render.h -- what the play picture keeps from one frame to the next.
#pragma once

// Lets go of the pictures kept for the running game (its map, the HUD panel); end_game calls it.
void forget_game_pictures();
