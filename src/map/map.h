// map.h -- the play field: a grid of 16x16 cells, each holding one tile.
#pragma once
#include <allegro.h>

const int MAP_CAPACITY = 100;  // the grid's fixed size in each direction
const int CELL_SIZE = 16;      // pixels per cell side
const int MARKED_BASE = 9;     // marked tiles are types 9..12; every type above 8 counts as marked

class CTile {
public:
   int blocked;    // non-zero: a barrier for the pocket check (generation makes none)
   int type;       // picks the tile's 16x24 image at (16 * type, 0) of the sheet
   BITMAP *sheet;  // the owning map's tile sheet, borrowed

   CTile(BITMAP *sheet, int type, int blocked);

   // Draws the image with its lower 16 rows on the cell at (x, y) and its upper 8 rows over the
   // cell above; colour 0 is transparent.
   void draw(BITMAP *dest, int x, int y);
};

class CMap {
public:
   int width;                                 // columns in use, at most 100
   int height;                                // rows in use, at most 100
   CTile *tiles[MAP_CAPACITY][MAP_CAPACITY];  // [column][row]; null outside width x height
   BITMAP *tile_sheet;                        // borrowed from the graphics archive
   int revision;                              // raised by every change of a tile

   // Generates width x height random ground tiles column by column from the shared rand().
   CMap(int width, int height, BITMAP *tile_sheet);
   virtual ~CMap();

   // 1 outside the map, else the cell's `blocked` as stored.
   int is_blocked_at(int x, int y);
   // 1 when an open cell cannot be reached from cell (6, 6) in four-way steps.
   int has_pockets();
   // 1 outside the map or on a marked tile, else 0.
   int is_marked_at(int x, int y);
   // Turns the tile under the pixel into a random marked type; nothing (and no rand()) outside.
   void mark_at(int x, int y);
   // Draws every tile, columns left to right, each top to bottom, into dest's top-left corner.
   void draw(BITMAP *dest);
};

// The cell under a pixel: integer division truncating toward zero, so -15..-1 fall in cell 0.
inline int cell_of(int pixel)
{
   return pixel / CELL_SIZE;
}
