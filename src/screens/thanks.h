// thanks.h -- the closing card shown once before shutdown.
#pragma once

// Shows the darkened title picture with the thanks and credit lines for five seconds or until
// ESC is pressed (a press still held from the menu does not count).
void thanks_screen();

// The card's picture alone, drawn into the back buffer (leaving color_map on the light table):
// what the screen preview renders without waiting.
void thanks_draw();
