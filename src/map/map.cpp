// map.cpp -- the tile map: construction with random ground, queries and marking, drawing.
#include "map/map.h"
#include "shell/log.h"
#include "shell/random.h"

static const int TILE_IMAGE_HEIGHT = 24;    // 16 rows on the cell, 8 standing over the cell above
static const int COMMON_TYPES = 4;          // types 0..3
static const int ALL_GROUND_TYPES = 8;      // types 0..7; 4..7 only through the rare choice
static const int MARKED_TYPES = 4;          // types 9..12
static const int COMMON_CHANCE_UP_TO = 80;  // rand() % 100 up to this: common ground (81 in 100)

CTile::CTile(BITMAP *sheet, int type, int blocked) : blocked(blocked), type(type), sheet(sheet)
{
}

void CTile::draw(BITMAP *dest, int x, int y)
{
   const int overhang = TILE_IMAGE_HEIGHT - CELL_SIZE;
   masked_blit(sheet, dest, CELL_SIZE * type, 0, x, y - overhang, CELL_SIZE, TILE_IMAGE_HEIGHT);
}

// Two or three draws per cell, always in this order: the rare choice is drawn even when the
// common branch discards it, because the whole game shares the one rand() sequence.
static int random_ground_type()
{
   const int rare = random_draw() % ALL_GROUND_TYPES;
   if (random_draw() % 100 <= COMMON_CHANCE_UP_TO)
      return random_draw() % COMMON_TYPES;
   return rare;
}

CMap::CMap(int width, int height, BITMAP *tile_sheet)
   : width(width > MAP_CAPACITY ? MAP_CAPACITY : width),
     height(height > MAP_CAPACITY ? MAP_CAPACITY : height), tile_sheet(tile_sheet), revision(0)
{
   for (int x = 0; x < MAP_CAPACITY; x++)
      for (int y = 0; y < MAP_CAPACITY; y++)
         tiles[x][y] = nullptr;

   log_message("    creating tiles");
   for (int x = 0; x < this->width; x++)
      for (int y = 0; y < this->height; y++)
         tiles[x][y] = new CTile(tile_sheet, random_ground_type(), 0);
}

CMap::~CMap()
{
   for (int x = 0; x < MAP_CAPACITY; x++)
      for (int y = 0; y < MAP_CAPACITY; y++)
         delete tiles[x][y];
}

// The tile under a pixel, or null when the pixel is outside the map.
static CTile *tile_at(CMap &map, int x, int y)
{
   const int column = cell_of(x), row = cell_of(y);
   if (column < 0 || column >= map.width || row < 0 || row >= map.height)
      return nullptr;
   return map.tiles[column][row];
}

int CMap::is_blocked_at(int x, int y)
{
   CTile *tile = tile_at(*this, x, y);
   return tile ? tile->blocked : 1;
}

int CMap::is_marked_at(int x, int y)
{
   CTile *tile = tile_at(*this, x, y);
   return (!tile || tile->type >= MARKED_BASE) ? 1 : 0;
}

void CMap::mark_at(int x, int y)
{
   CTile *tile = tile_at(*this, x, y);
   if (!tile)
      return;
   tile->blocked = 0;
   tile->type = MARKED_BASE + random_draw() % MARKED_TYPES;
   tile->sheet = tile_sheet;
   revision++;
}

void CMap::draw(BITMAP *dest)
{
   // Columns left to right, each top to bottom: a tile's overhang must cover the one above it.
   for (int x = 0; x < width; x++)
      for (int y = 0; y < height; y++)
         tiles[x][y]->draw(dest, CELL_SIZE * x, CELL_SIZE * y);
}
