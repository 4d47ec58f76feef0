// display.h -- the back buffer, putting it on the screen doubled, the display mode and screenshots.
#pragma once
#include <allegro.h>

const int BUFFER_WIDTH = 320;  // the back buffer...
const int BUFFER_HEIGHT = 240;
const int FULLSCREEN_SCALE = 2;  // ...shown doubled in full screen, 640x480, a mode nearly every
const int DEFAULT_SCALE = 2;     // display offers; and in a window this many times over by default
const int MIN_SCALE = 1, MAX_SCALE = 8;
const int AUTO_SCALE = 0;   // the largest window scale that fits on the desktop
const int FADE_SPEED = 16;  // every fade in and out of the game

// --- Display state ---
extern BITMAP *back_buffer;     // BUFFER_WIDTH x BUFFER_HEIGHT, 8-bit: every screen draws here
extern int screenshot_number;   // the next screenshot number to try; never reset during a run
extern int display_scale;       // the window's scale, MIN_SCALE..MAX_SCALE, or AUTO_SCALE
extern int desktop_fullscreen;  // 1: full screen is a borderless window filling the monitor

// Where the picture lies on the screen: its top-left corner and its size there.
struct PicturePlace {
   int x, y, width, height;
};

// Copies bmp onto the screen, each pixel becoming a square block: over the whole screen, or in a
// desktop full screen centred at the largest whole-number scale, the bars around it left as they
// are. What is already on the screen from the last call is not put there again. Without a display
// it does nothing.
void present_frame(BITMAP *bmp);

// Where a desktop full screen of this size shows the buffer: at the largest whole-number scale
// that fits (at least 1), centred; the rest of the screen is bars of colour 0.
PicturePlace desktop_picture_place(int screen_width, int screen_height);

// Clears the screen to colour 0 (the next frame is then presented whole).
void clear_screen();

// Copies a full-screen picture (splash, title) whole into the back buffer.
void copy_to_back_buffer(BITMAP *picture);

// Opens the display: a window of the buffer at `display_scale` (AUTO_SCALE is settled to a number
// on the first opening), or full screen: 640x480, or with `desktop_fullscreen` a borderless window
// covering the monitor the game is on, which never changes the monitor's mode nor grabs the
// keyboard or the mouse (the 640x480 mode stands in without an X display). The game keeps running
// in the background. False when the mode cannot be set.
bool open_display(int windowed_mode);

// The largest window scale, MIN_SCALE..MAX_SCALE, whose window leaves room on a desktop of this
// size for a panel and a title bar.
int scale_to_fit(int desktop_width, int desktop_height);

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
