// archive.h -- the two data archives, the game palette and the light table.
#pragma once
#include <allegro.h>
#include <string>
#include "gfx_data.h"
#include "sfx_data.h"

// --- Loaded for the program's life ---
extern DATAFILE *gfx_data;     // "gfx.dat": pictures, fonts, palettes
extern DATAFILE *sfx_data;     // "sfx.dat": Ogg Vorbis sounds as raw data
extern COLOR_MAP light_table;  // row c shades every colour of the game palette to light level c

// Objects of the graphics archive by index, as the kind the catalogue gives them; borrowed.
inline BITMAP *gfx_bitmap(int index)
{
   return static_cast<BITMAP *>(gfx_data[index].dat);
}
inline FONT *gfx_font(int index)
{
   return static_cast<FONT *>(gfx_data[index].dat);
}
inline RGB *gfx_palette(int index)
{
   return static_cast<RGB *>(gfx_data[index].dat);
}

// Palette object 0, changed in place at start-up; what every fade-in and mode switch uses.
RGB *game_palette();

// Loads both archives with the archive password, checking each one's structure first so that a
// damaged file cannot crash the loader. False when either failed (the other may stay loaded),
// with a line in `problem` for each that failed: its file and what is wrong with it.
bool load_archives(std::string &problem);

// Entry 0 black, entries 160..223 = entries 0..63 at half brightness, in place.
void derive_game_palette(RGB *pal);
