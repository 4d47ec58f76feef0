// map_test.cpp -- the tile map: generation draws, sizes, the cell rule, pockets, marking, drawing.
#include <gtest/gtest.h>
#include <allegro.h>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include "map/map.h"
#include "rand_sequence.h"
#include "scratch_dir.h"

namespace {

// Types the generator must give, cell by cell in column order, from a copy of the sequence.
struct ExpectedCell {
   int type;
   bool rare;
};
// Replays the generator's draws on a copied sequence. A cell takes two or three numbers, so
// numbers must hold up to 3 x cells of them; used ends as the count taken, and numbers[used] is
// what rand() should give next.
std::vector<ExpectedCell> expected_cells(const std::vector<int> &numbers, int cells, size_t &used)
{
   std::vector<ExpectedCell> result;
   used = 0;
   for (int i = 0; i < cells; i++) {
      // The first number is taken even when the common branch then ignores it; skipping it would
      // shift every later cell.
      const int r1 = numbers[used++];
      const int r2 = numbers[used++];
      // With r2 = 180 the remainder is 80 and a third number picks one of types 0 to 3; with r2 =
      // 181 it is 81 and r1 picks one of types 0 to 7.
      if (r2 % 100 <= 80)
         result.push_back({numbers[used++] % 4, false});
      else
         result.push_back({r1 % 8, true});
   }
   return result;
}

// A seed whose second number, modulo 100, is the one wanted.
unsigned seed_with_second_draw(int remainder)
{
   // The search has no upper bound, so remainder must lie in 0 to 99. It leaves rand() two draws
   // into the seed found, so a caller has to seed again before building a map.
   for (unsigned seed = 1;; seed++) {
      std::srand(seed);
      std::rand();
      if (std::rand() % 100 == remainder)
         return seed;
   }
}

// The sheet belongs to the fixture and not to the maps: a map local to a test is gone by the time
// TearDown destroys the sheet it points to.
class MapTest : public testing::Test {
protected:
   ScratchDir scratch;  // construction writes to "log.txt"
   BITMAP *sheet = nullptr;
   void SetUp() override
   {
      // Thirteen images side by side, one for each type from 0 to 12, each 16 wide and 24 high: 8
      // rows of overhang above 16 rows of ground.
      sheet = create_bitmap(16 * 13, 24);
      clear_to_color(sheet, 1);
   }
   void TearDown() override { destroy_bitmap(sheet); }
};

TEST_F(MapTest, GenerationFollowsTheSharedSequenceColumnByColumn)
{
   // Not square, so a row-major walk or swapped sizes would give other types.
   const int width = 4, height = 7;
   // Three numbers a cell at worst and one more for the draw after generation: 3 x 28 + 1 = 85.
   const std::vector<int> numbers = rand_sequence(2024, 3 * width * height + 1);
   size_t used = 0;
   const std::vector<ExpectedCell> expected = expected_cells(numbers, width * height, used);

   CMap map(width, height, sheet);
   int rare = 0;
   for (int x = 0; x < width; x++)
      for (int y = 0; y < height; y++) {
         // Column order: cell (2, 3) is entry 2 x 7 + 3 = 17.
         const ExpectedCell &cell = expected[x * height + y];
         ASSERT_NE(map.tiles[x][y], nullptr);
         EXPECT_EQ(map.tiles[x][y]->type, cell.type) << "cell " << x << "," << y;
         EXPECT_EQ(map.tiles[x][y]->blocked, 0);
         EXPECT_EQ(map.tiles[x][y]->sheet, sheet);
         rare += cell.rare;
      }
   // Without cells of both kinds the comparison above could pass with one branch broken, so a
   // change of seed has to keep both.
   EXPECT_GT(rare, 0) << "the seed must exercise both branches";
   EXPECT_LT(rare, width * height);
   // Equal only if the constructor drew exactly as many numbers as the replay, no more and no
   // fewer.
   EXPECT_EQ(std::rand(), numbers[used]) << "generation used a different count of numbers";
   EXPECT_EQ(read_text("log.txt"), "    creating tiles\n");
}

TEST_F(MapTest, SecondDrawDecidesBetweenCommonAndRareAtEighty)
{
   // 80 still takes the common branch and draws a third number; 81 keeps the first number.
   struct Case {
      int second_remainder;
      int numbers_for_first_cell;
   } cases[] = {{80, 3}, {81, 2}};
   for (const Case &c : cases) {
      // Six numbers cover both cells of the 1 x 2 map even if each takes three.
      const std::vector<int> numbers = rand_sequence(seed_with_second_draw(c.second_remainder), 6);
      const int type = c.numbers_for_first_cell == 3 ? numbers[2] % 4 : numbers[0] % 8;
      CMap map(1, 2, sheet);
      EXPECT_EQ(map.tiles[0][0]->type, type) << "r2 % 100 = " << c.second_remainder;
      // The second cell starts with the number after those the first one used.
      const int next = c.numbers_for_first_cell;
      // After a rare first cell next is 2, so the second cell reads numbers 2, 3 and perhaps 4;
      // after a common one it reads 3, 4 and perhaps 5.
      const int second_type =
         numbers[next + 1] % 100 <= 80 ? numbers[next + 2] % 4 : numbers[next] % 8;
      EXPECT_EQ(map.tiles[0][1]->type, second_type) << "r2 % 100 = " << c.second_remainder;
   }
}

TEST_F(MapTest, SizesAreClampedAbove100AndEmptyBelowOne)
{
   // Sizes above 100 are stored as 100, while zero and negative sizes are stored unchanged and
   // simply hold no tiles.
   struct Case {
      int width, height, stored_width, stored_height;
   } cases[] = {{150, 15, 100, 15}, {15, 101, 15, 100}, {100, 100, 100, 100},
                {15, 15, 15, 15},   {0, 15, 0, 15},     {-3, -3, -3, -3}};
   for (const Case &c : cases) {
      CMap map(c.width, c.height, sheet);
      EXPECT_EQ(map.width, c.stored_width);
      EXPECT_EQ(map.height, c.stored_height);
      int tiles = 0;
      for (int x = 0; x < MAP_CAPACITY; x++)
         for (int y = 0; y < MAP_CAPACITY; y++) {
            // With a negative stored size this is false for every index, so each pointer must be
            // null.
            const bool used = x < map.width && y < map.height;
            EXPECT_EQ(map.tiles[x][y] != nullptr, used) << x << "," << y;
            tiles += map.tiles[x][y] != nullptr;
         }
      if (c.stored_width <= 0 || c.stored_height <= 0) {
         EXPECT_EQ(tiles, 0);
         EXPECT_EQ(map.is_marked_at(0, 0), 1) << "every position is outside an empty map";
         EXPECT_EQ(map.is_blocked_at(0, 0), 1);
         EXPECT_EQ(map.has_pockets(), 0) << "no open cell can be cut off";
      }
   }
}

TEST_F(MapTest, EmptyMapDrawsNoNumbers)
{
   const std::vector<int> numbers = rand_sequence(7, 1);
   CMap map(0, 0, sheet);
   // Position (0, 0) is outside an empty map, so marking it must not draw a number either.
   map.mark_at(0, 0);
   EXPECT_EQ(std::rand(), numbers[0]);
}

TEST_F(MapTest, DeletingTheMapLeavesTheSheetAlone)
{
   CMap *map = new CMap(15, 15, sheet);
   map->mark_at(0, 0);
   delete map;
   EXPECT_EQ(getpixel(sheet, 0, 0), 1);  // under the sanitizer a freed sheet would fault here
}

// Every cell's `blocked` holds a value naming the cell, so a query shows which cell it read.
int cell_id(int column, int row)
{
   // Rows stay below 100, so no two cells share a value, and none equals the 1 that stands for
   // outside: cell (6, 2) gives 1602.
   return 1000 + 100 * column + row;
}

TEST_F(MapTest, PixelsFallIntoCellsByTruncationTowardZero)
{
   CMap map(15, 15, sheet);
   for (int x = 0; x < 15; x++)
      for (int y = 0; y < 15; y++)
         map.tiles[x][y]->blocked = cell_id(x, y);
   const int OUTSIDE = -1;
   // Division by 16 drops the fraction toward zero, so -15 still lands in cell 0 and -16 is the
   // first pixel outside. At the other end 239 / 16 is 14 and 240 / 16 is 15, one past the last
   // cell.
   struct Case {
      int px, py, column, row;
   } cases[] = {
      {-1, -1, 0, 0},         {-15, -15, 0, 0},     {-16, 0, OUTSIDE, 0}, {0, -16, 0, OUTSIDE},
      {0, 0, 0, 0},           {15, 16, 0, 1},       {16, 15, 1, 0},       {100, 37, 6, 2},
      {239, 239, 14, 14},     {240, 0, OUTSIDE, 0}, {0, 240, 0, OUTSIDE}, {240, 100, OUTSIDE, 6},
      {100, 240, 6, OUTSIDE},
   };
   for (const Case &c : cases) {
      const bool outside = c.column == OUTSIDE || c.row == OUTSIDE;
      EXPECT_EQ(map.is_blocked_at(c.px, c.py), outside ? 1 : cell_id(c.column, c.row))
         << "pixel " << c.px << "," << c.py;
      EXPECT_EQ(map.is_marked_at(c.px, c.py), outside ? 1 : 0) << "pixel " << c.px << "," << c.py;
   }
}

TEST_F(MapTest, FreshMapHasNoMarkedPixelInside)
{
   CMap map(15, 15, sheet);
   int marked = 0;
   // Starts at -15 because those pixels also count as cell 0; 239 is the last pixel inside.
   for (int x = -15; x < 240; x++)
      for (int y = -15; y < 240; y++)
         marked += map.is_marked_at(x, y);
   EXPECT_EQ(marked, 0);
}

TEST_F(MapTest, MarkingChangesTheCellUnderThePixelWithOneDraw)
{
   CMap map(15, 15, sheet);
   // Values a fresh tile does not have, so that the checks below show marking resets blocked and
   // the sheet as well as the type.
   map.tiles[6][2]->blocked = 3;
   map.tiles[6][2]->sheet = nullptr;
   const std::vector<int> numbers = rand_sequence(99, 3);

   map.mark_at(100, 37);
   // Read again after the second mark, so the test relies on mark_at changing the tile in place
   // and not replacing the object.
   const CTile &tile = *map.tiles[6][2];
   EXPECT_EQ(tile.type, 9 + numbers[0] % 4);
   EXPECT_EQ(tile.blocked, 0);
   EXPECT_EQ(tile.sheet, sheet);
   // Cell (6, 2) spans x from 6 x 16 = 96 to 111 and y from 32 to 47; the four checks after the
   // loop probe one pixel beyond each side.
   for (int x = 96; x <= 111; x++)
      for (int y = 32; y <= 47; y++)
         ASSERT_EQ(map.is_marked_at(x, y), 1) << x << "," << y;
   EXPECT_EQ(map.is_marked_at(95, 40), 0);
   EXPECT_EQ(map.is_marked_at(112, 40), 0);
   EXPECT_EQ(map.is_marked_at(100, 31), 0);
   EXPECT_EQ(map.is_marked_at(100, 48), 0);

   // Marking again draws a fresh type; outside the map nothing changes and nothing is drawn.
   map.mark_at(111, 47);
   EXPECT_EQ(tile.type, 9 + numbers[1] % 4);
   map.mark_at(240, 0);
   map.mark_at(0, -16);
   // Two marks inside took two numbers; the two outside took none, so the third is still next.
   EXPECT_EQ(std::rand(), numbers[2]);
}

TEST_F(MapTest, MarkingTheLastPixelMarksTheLastCell)
{
   CMap map(15, 15, sheet);
   map.mark_at(239, 239);
   // No seed is set here, so only the range of marked types, 9 to 12, can be checked.
   EXPECT_GE(map.tiles[14][14]->type, 9);
   EXPECT_LE(map.tiles[14][14]->type, 12);
}

// --- Pocket check ---

using Pattern = std::function<void(CMap &)>;

void block(CMap &map, int x, int y, int value = 1)
{
   map.tiles[x][y]->blocked = value;
}

// Blocks the eight neighbours and leaves the centre open. The centre must be at least one cell in
// from the map's edge, as there are no tiles beyond it.
void block_ring(CMap &map, int cx, int cy)
{
   for (int x = cx - 1; x <= cx + 1; x++)
      for (int y = cy - 1; y <= cy + 1; y++)
         if (x != cx || y != cy)
            block(map, x, y);
}

TEST_F(MapTest, PocketCheckFindsUnreachableOpenCells)
{
   // The check starts from cell (6, 6) and moves only between cells that share a side. It expects
   // 1 when some open cell cannot be reached that way; cases that name no size use 15 x 15.
   struct Case {
      const char *name;
      Pattern pattern;
      int expected;
      int width = 15, height = 15;
   } cases[] = {
      {"all open", [](CMap &) {}, 0},
      {"blocked column 10",
       [](CMap &m) {
          for (int y = 0; y < 15; y++)
             block(m, 10, y);
       },
       1},
      {"column 10 with a gap at the bottom",
       [](CMap &m) {
          // Row 14 of the column stays open, which joins the two sides.
          for (int y = 0; y < 14; y++)
             block(m, 10, y);
       },
       0},
      {"column of blocked value 5",
       [](CMap &m) {
          // Any value other than 0 has to block, not just 1.
          for (int y = 0; y < 15; y++)
             block(m, 10, y, 5);
       },
       1},
      {"open corner reached only diagonally",
       [](CMap &m) {
          // Cell (0, 0) now touches open ground only at (1, 1), across a corner.
          block(m, 1, 0);
          block(m, 0, 1);
       },
       1},
      {"start cell blocked", [](CMap &m) { block(m, 6, 6); }, 1},
      {"every cell blocked",
       [](CMap &m) {
          // The start is blocked here too, but with no open cell left there is nothing to cut off.
          for (int x = 0; x < 15; x++)
             for (int y = 0; y < 15; y++)
                block(m, x, y);
       },
       0},
      {"ring away from the start", [](CMap &m) { block_ring(m, 12, 12); }, 1},
      {"ring around the start", [](CMap &m) { block_ring(m, 6, 6); }, 1},
      {"blocked corner cells only",
       [](CMap &m) {
          block(m, 0, 0);
          block(m, 14, 14);
       },
       0},
      // A pocket in the last column or the last row alone: the scan must reach both ends.
      {"open corner cut off in the last column and row",
       [](CMap &m) {
          // Leaves (14, 14) open with both its neighbours blocked.
          block(m, 13, 14);
          block(m, 14, 13);
       },
       1},
      {"open corner cut off in the last column",
       [](CMap &m) {
          block(m, 13, 0);
          block(m, 14, 1);
       },
       1},
      {"open corner cut off in the last row",
       [](CMap &m) {
          block(m, 0, 13);
          block(m, 1, 14);
       },
       1},
      {"wider than high, cut off in its last column",
       [](CMap &m) {
          // Cuts off (19, 7). A scan that mixed up width and height would stop at column 7 and
          // miss it.
          block(m, 18, 7);
          block(m, 19, 6);
       },
       1, 20, 8},
      {"higher than wide, cut off in its last row",
       [](CMap &m) {
          block(m, 7, 18);
          block(m, 6, 19);
       },
       1, 8, 20},
      {"wider than high, all open", [](CMap &) {}, 0, 20, 8},
   };
   for (const Case &c : cases) {
      CMap map(c.width, c.height, sheet);
      c.pattern(map);
      EXPECT_EQ(map.has_pockets(), c.expected) << c.name;
   }
}

TEST_F(MapTest, PocketCheckReportsStoredBlockingAndChangesNothing)
{
   CMap map(15, 15, sheet);
   block(map, 3, 4, 5);
   // Pixel (48, 64) is the corner of cell (3, 4), and the stored 5 comes back as it is, not
   // reduced to 1.
   EXPECT_EQ(map.is_blocked_at(48, 64), 5);
   // The result does not matter here; the call is made for its side effects, since a fill that
   // noted visited cells in blocked would alter the map.
   map.has_pockets();
   EXPECT_EQ(map.tiles[3][4]->blocked, 5);
   EXPECT_EQ(map.tiles[6][6]->blocked, 0);
}

TEST_F(MapTest, MapsTooSmallForTheStartCellHavePocketsWhenAnyCellIsOpen)
{
   // Indices run from 0 to 5, so cell (6, 6) does not exist, nothing is reached and every open
   // cell counts as cut off.
   CMap map(6, 6, sheet);
   EXPECT_EQ(map.has_pockets(), 1);
}

// --- Drawing ---

TEST_F(MapTest, DrawingWritesOnlyTheTopLeft240Square)
{
   clear_to_color(sheet, 200);  // every tile pixel opaque
   CMap map(15, 15, sheet);
   // Larger than the 15 x 16 = 240 square by 80 columns and 20 rows, so that drawing past either
   // edge would show.
   BITMAP *dest = create_bitmap(320, 260);
   clear_to_color(dest, 77);
   map.draw(dest);
   for (int x = 0; x < dest->w; x++)
      for (int y = 0; y < dest->h; y++) {
         const bool inside = x < 240 && y < 240;
         ASSERT_EQ(getpixel(dest, x, y) == 200, inside) << x << "," << y;
      }
   destroy_bitmap(dest);
}

TEST_F(MapTest, LowerTileOverhangCoversTheTileAboveWhereOpaque)
{
   // Each image: upper 8 rows transparent on the left half and 10 + type on the right,
   // lower 16 rows 20 + type.
   clear_to_color(sheet, 0);
   for (int t = 0; t < 13; t++) {
      rectfill(sheet, 16 * t + 8, 0, 16 * t + 15, 7, 10 + t);
      rectfill(sheet, 16 * t, 8, 16 * t + 15, 23, 20 + t);
   }
   CMap map(1, 2, sheet);
   // Fixed types replace the random ones so the colours are known: type 1 has ground 21, and type
   // 3 has overhang 13 and ground 23.
   map.tiles[0][0]->type = 1;
   map.tiles[0][1]->type = 3;
   // Two cells take 32 rows; the last 8 show whether anything is drawn below the map.
   BITMAP *dest = create_bitmap(16, 40);
   clear_to_color(dest, 99);
   map.draw(dest);

   EXPECT_EQ(getpixel(dest, 0, 0), 21);  // upper cell, its own ground
   EXPECT_EQ(getpixel(dest, 15, 7), 21);
   EXPECT_EQ(getpixel(dest, 0, 8), 21);  // transparent overhang of the lower tile
   EXPECT_EQ(getpixel(dest, 7, 15), 21);
   // The lower tile's image starts 8 rows above its cell, at y = 8, so its overhang covers rows 8
   // to 15 of the upper cell. This holds only if the lower tile is drawn after the upper one.
   EXPECT_EQ(getpixel(dest, 8, 8), 13);  // opaque overhang of the lower tile
   EXPECT_EQ(getpixel(dest, 15, 15), 13);
   EXPECT_EQ(getpixel(dest, 0, 16), 23);  // lower cell
   EXPECT_EQ(getpixel(dest, 15, 31), 23);
   EXPECT_EQ(getpixel(dest, 0, 32), 99);  // below the map
   destroy_bitmap(dest);
}

}  // namespace
