// display.h -- the back buffer, putting it on the screen doubled, the display mode and screenshots.
#pragma once
#include <allegro.h>

const int BUFFER_WIDTH = 320;  // the back buffer...
const int BUFFER_HEIGHT = 240;
const int DISPLAY_WIDTH = 2 * BUFFER_WIDTH;  // ...shown doubled on the display
const int DISPLAY_HEIGHT = 2 * BUFFER_HEIGHT;
const int FADE_SPEED = 16;  // every fade in and out of the game

// --- Display state ---
extern BITMAP *back_buffer;    // BUFFER_WIDTH x BUFFER_HEIGHT, 8-bit: every screen draws here
extern int screenshot_number;  // the next screenshot number to try; never reset during a run

// Copies bmp onto the whole screen, each pixel becoming a 2x2 block.
void present_frame(BITMAP *bmp);

// Copies a full-screen picture (splash, title) whole into the back buffer.
void copy_to_back_buffer(BITMAP *picture);

// Opens the 640x480 display, windowed or full screen, and keeps the game running in the
// background; false when the mode cannot be set.
bool open_display(int windowed_mode);

// Flips `windowed` and re-opens the display in the new mode. If that fails it tries to go back to
// the previous mode (and restores `windowed`); when that fails too, the display is lost and the
// handler set below is called. True when the new mode is in effect.
bool toggle_display_mode();

// What to do when neither display mode can be opened again: there is nothing left to run on, and
// only start-up knows how to end the program. Without a handler the switch just reports false.
void set_display_lost_handler(void (*handler)());

// Saves bmp with the palette in effect to the next free "mirefen_%03d.bmp" (000..998); existing
// files are skipped, never overwritten.
void take_screenshot(BITMAP *bmp);
