// gif.h -- animated GIF files of the game's 8-bit pictures, through giflib: a GIF holds a picture
// of one 256-colour palette as it is, index for index.
#pragma once
#include <allegro.h>
#include <string>

// Starts an animation of width x height pictures in the palette, shown in a loop for ever, kept
// in memory until it is finished. False when giflib cannot start one.
bool start_gif(int width, int height, const RGB *palette);

// Adds the picture (8-bit, the animation's size), shown for the given hundredths of a second.
// False when it could not be added; the animation is then spoilt and finishing it fails.
bool add_gif_frame(BITMAP *picture, int centiseconds);

// Finishes the animation and writes it to `path` whole, or not at all; false, with what went
// wrong, when it cannot be. The memory is freed in either case.
bool finish_gif(const std::string &path, std::string &problem);
