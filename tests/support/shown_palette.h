// shown_palette.h -- the palette the display shows, as the live tests check it around fades.
#pragma once
#include <allegro.h>

inline bool palette_is(const RGB *pal)
{
   PALETTE now;
   get_palette(now);
   for (int i = 0; i < 256; i++)
      if (now[i].r != pal[i].r || now[i].g != pal[i].g || now[i].b != pal[i].b)
         return false;
   return true;
}

inline bool palette_is_black()
{
   return palette_is(black_palette);
}
