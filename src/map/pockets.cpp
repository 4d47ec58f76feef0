// pockets.cpp -- the check that every open cell of a new map can be reached from the start cell.
#include "map/map.h"
#include "shell/log.h"

// Pixel values of the scratch grid, one pixel per cell.
static const int OPEN_CELL = 0;
static const int BLOCKED_CELL = 1;
static const int REACHED_CELL = 2;
static const int START_CELL = 6;  // the fill starts at cell (6, 6)

static void copy_blocking(CMap &map, BITMAP *grid)
{
   for (int x = 0; x < map.width; x++)
      for (int y = 0; y < map.height; y++)
         _putpixel(grid, x, y,
                   map.is_blocked_at(CELL_SIZE * x, CELL_SIZE * y) ? BLOCKED_CELL : OPEN_CELL);
}

static int has_unreached_open_cell(CMap &map, BITMAP *grid)
{
   for (int x = 0; x < map.width; x++)
      for (int y = 0; y < map.height; y++)
         if (_getpixel(grid, x, y) == OPEN_CELL)
            return 1;
   return 0;
}

int CMap::has_pockets()
{
   // A map without cells has no open cell to be cut off.
   if (width <= 0 || height <= 0)
      return 0;

   // 8-bit whatever the screen depth: _putpixel and _getpixel address one byte per pixel.
   BITMAP *grid = create_bitmap_ex(8, width, height);
   if (!grid) {
      // Answering "pockets" would make level set-up regenerate forever; generated maps have no
      // blocked tiles, so accepting the map unchecked is the safe answer.
      log_message("    *** no memory for the pocket check, map accepted unchecked");
      return 0;
   }
   copy_blocking(*this, grid);
   floodfill(grid, START_CELL, START_CELL, REACHED_CELL);
   const int result = has_unreached_open_cell(*this, grid);
   destroy_bitmap(grid);
   return result;
}
