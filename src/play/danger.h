// danger.h -- what the player shows while it stands on marked ground, beside the warning sound:
// a glow around it that flashes faster as its time there runs out, and a meter above its head
// that fills towards the end. The player's choice (danger_cue); the game itself is the same.
#pragma once
#include <allegro.h>

// Whether the cue is to be drawn now: chosen, the player alive, and some time on marked ground.
bool danger_shown();

// Draws the player with its cue, in place of the player's own draw: the glow behind the figure,
// the figure as ever, the meter above it. Under the actors' translucent mode, which it keeps.
void draw_player_in_danger(BITMAP *dest);
