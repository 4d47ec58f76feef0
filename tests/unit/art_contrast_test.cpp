// art_contrast_test.cpp -- what moves on the field stands out from the ground under it: the main
// colour and the outline of every actor and effect of the built graphics archive against the
// colours of the common ground and of the poisoned ground, the shadow the game darkens the ooze
// with, and the ground itself as the map draws it: calm moss, and pools of ooze without ledges.
#include <allegro.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "gfx_data.h"
#include "map/map.h"
#include "scratch_dir.h"
#include "shell/archive.h"

namespace {

// Colour differences are CIE 1976 Delta E in CIELAB (D65): about 2.3 is the smallest difference
// one sees side by side, and a sprite needs far more than that to read at a glance on busy ground.
const double ACTOR_FLOOR = 30.0;
const double OUTLINE_FLOOR = 20.0;  // an outline only has to part the figure from the ground
const double SHADOW_FLOOR = 15.0;
const int SHADOW_LEVEL = 150;       // the light level the actors' shadows darken the ground to
const double PAINTED_SHARE = 0.05;  // a colour covering this much of the ooze is part of its look

const int TILE_W = 16, OVERHANG = 8, TILE_H = 24;
const int MAP_CELLS = 15;
const int COMMON_TYPES = 4;     // ground types 0..3; the rare ones are things on the ground
const unsigned MAP_SEEDS = 4;   // maps drawn from seeds 1..4, so that no lucky draw hides a fault
const int MARKED_VARIANTS = 4;  // marked types 9..12
const int COMMON_GROUND[] = {0, 1, 2, 3};
const int MARKED_GROUND[] = {9, 10, 11, 12};

struct Lab {
   double l, a, b;
};

double linear(int six_bit)
{
   double v = six_bit / 63.0;
   return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double lab_f(double t)
{
   return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

Lab lab_of(const RGB &c)
{
   double r = linear(c.r), g = linear(c.g), b = linear(c.b);
   double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
   double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
   double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
   double fx = lab_f(x), fy = lab_f(y), fz = lab_f(z);
   return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

std::string rgb_text(const RGB &c)
{
   return "(" + std::to_string(c.r * 4) + "," + std::to_string(c.g * 4) + "," +
          std::to_string(c.b * 4) + ")";
}

// A part of a picture: cells of w x h side by side from (x, y), each looked at on its own.
struct Region {
   int x, y, w, h, cells;
};

class ArtContrast : public testing::Test {
protected:
   ScratchDir scratch;  // building a map writes to "log.txt"
   DATAFILE *data = nullptr;
   PALETTE pal;

   void SetUp() override
   {
      packfile_password(MIREFEN_ARCHIVE_PASSWORD);
      data = load_datafile((std::string(MIREFEN_BINARY_DIR) + "/data/gfx.dat").c_str());
      packfile_password(nullptr);
      ASSERT_NE(data, nullptr);
      std::copy_n((RGB *)data[GFX_GAME_PAL].dat, PAL_SIZE, pal);
      derive_game_palette(pal);
   }
   void TearDown() override
   {
      if (data)
         unload_datafile(data);
   }

   BITMAP *picture(int index) { return (BITMAP *)data[index].dat; }

   double delta_e(int c1, int c2)
   {
      Lab p = lab_of(pal[c1]), q = lab_of(pal[c2]);
      return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) +
                       (p.b - q.b) * (p.b - q.b));
   }

   // The colours of the cells (the lower 16 rows) of the given tile types that cover at least the
   // given share of them, commonest first.
   std::vector<int> colours_covering(const int (&types)[4], double share)
   {
      std::map<int, int> count;
      BITMAP *tiles = picture(GFX_TILES);
      for (int type : types)
         for (int y = OVERHANG; y < TILE_H; y++)
            for (int x = 0; x < TILE_W; x++)
               count[getpixel(tiles, TILE_W * type + x, y)]++;
      std::vector<std::pair<int, int>> by_count;
      for (auto [colour, n] : count)
         if (n >= share * 4 * TILE_W * (TILE_H - OVERHANG))
            by_count.push_back({n, colour});
      std::sort(by_count.rbegin(), by_count.rend());
      std::vector<int> colours;
      for (auto [n, colour] : by_count)
         colours.push_back(colour);
      return colours;
   }

   std::vector<int> three_commonest(const int (&types)[4])
   {
      std::vector<int> colours = colours_covering(types, 0.0);
      colours.resize(std::min<size_t>(colours.size(), 3));
      return colours;
   }

   // Visits every opaque pixel of the region's cells, each cell apart, with its colour and
   // whether it is an inner pixel: one whose four neighbours in the cell are opaque too.
   template <class Visit>
   void visit_opaque(int index, const Region &r, Visit visit)
   {
      BITMAP *bmp = picture(index);
      for (int cell = 0; cell < r.cells; cell++) {
         int left = r.x + cell * r.w;
         auto opaque = [&](int x, int y) {
            return x >= left && x < left + r.w && y >= r.y && y < r.y + r.h &&
                   getpixel(bmp, x, y) != 0;
         };
         for (int y = r.y; y < r.y + r.h; y++)
            for (int x = left; x < left + r.w; x++)
               if (opaque(x, y))
                  visit(getpixel(bmp, x, y), opaque(x - 1, y) && opaque(x + 1, y) &&
                                                opaque(x, y - 1) && opaque(x, y + 1));
      }
   }

   // The colour a sprite is mostly painted in: the commonest colour of its inner pixels (so
   // outlines and rims do not count), or of all its opaque pixels when it has no inner ones, as
   // sparkles have not.
   int main_colour(int index, const Region &r)
   {
      std::map<int, int> inner, all;
      visit_opaque(index, r, [&](int colour, bool is_inner) {
         all[colour]++;
         if (is_inner)
            inner[colour]++;
      });
      return commonest(inner.empty() ? all : inner);
   }

   // The colour a sprite is outlined in: the commonest colour of its opaque pixels that have a
   // transparent neighbour (or the cell's edge) beside them.
   int outline_colour(int index, const Region &r)
   {
      std::map<int, int> edge;
      visit_opaque(index, r, [&](int colour, bool is_inner) {
         if (!is_inner)
            edge[colour]++;
      });
      return commonest(edge);
   }

   static int commonest(const std::map<int, int> &count)
   {
      return std::max_element(count.begin(), count.end(),
                              [](auto a, auto b) { return a.second < b.second; })
         ->first;
   }

   // A whole map generated from a seed and drawn by the game's own code, as play shows it.
   struct DrawnMap {
      CMap *map;
      BITMAP *picture;
   };
   DrawnMap draw_map(unsigned seed, const std::function<void(CMap *)> &change = nullptr)
   {
      std::srand(seed);
      CMap *map = new CMap(MAP_CELLS, MAP_CELLS, picture(GFX_TILES));
      if (change)
         change(map);
      BITMAP *bmp = create_bitmap(MAP_CELLS * CELL_SIZE, MAP_CELLS * CELL_SIZE);
      clear_bitmap(bmp);
      map->draw(bmp);
      return {map, bmp};
   }
   static void forget(DrawnMap drawn)
   {
      destroy_bitmap(drawn.picture);
      delete drawn.map;
   }
   static bool common_ground_at(const DrawnMap &drawn, int x, int y)
   {
      return drawn.map->tiles[x / CELL_SIZE][y / CELL_SIZE]->type < COMMON_TYPES;
   }

   // The colours that cover at least the given share of the common ground of a drawn map.
   std::vector<int> moss_colours_covering(const DrawnMap &drawn, double share)
   {
      std::map<int, int> count;
      int pixels = 0;
      for (int y = 0; y < drawn.picture->h; y++)
         for (int x = 0; x < drawn.picture->w; x++)
            if (common_ground_at(drawn, x, y)) {
               count[getpixel(drawn.picture, x, y)]++;
               pixels++;
            }
      std::vector<int> colours;
      for (auto [colour, n] : count)
         if (n >= share * pixels)
            colours.push_back(colour);
      return colours;
   }

   // A figure to judge: a sheet of the archive and the part of it that shows the figure.
   struct Figure {
      const char *name;
      int object;
      Region region;
   };

   std::vector<Figure> walkers_and_bouncer()
   {
      return {
         {"player", GFX_PLAYER, {0, 0, 16, 32, 16}},
         {"frog 0", GFX_FROG_0, {0, 0, 16, 32, 16}},
         {"frog 1", GFX_FROG_1, {0, 0, 16, 32, 16}},
         {"frog 2", GFX_FROG_2, {0, 0, 16, 32, 16}},
         {"bouncer", GFX_BOUNCER, {0, 0, picture(GFX_BOUNCER)->w, picture(GFX_BOUNCER)->h, 1}},
      };
   }
};

// Every walker, the puffball and both poison effects against the three commonest colours of the
// moss and of the ooze: a sprite in the colours of the ground it crosses vanishes into it.
TEST_F(ArtContrast, EveryActorStandsOutFromTheGroundAndTheOoze)
{
   std::vector<Figure> cases = walkers_and_bouncer();
   cases.insert(cases.end(), {
                                {"landing splash",
                                 GFX_LANDING,
                                 {0, 0, picture(GFX_LANDING)->w, picture(GFX_LANDING)->h, 1}},
                                {"mark animation, bubble", GFX_MARK_ANIM, {0, 0, 16, 32, 5}},
                                {"mark animation, sparkles", GFX_MARK_ANIM, {80, 0, 16, 32, 3}},
                             });
   std::vector<int> ground = three_commonest(COMMON_GROUND);
   std::vector<int> ooze = three_commonest(MARKED_GROUND);
   for (const Figure &actor : cases) {
      int colour = main_colour(actor.object, actor.region);
      for (const auto &[where, under] : {std::pair{"ground", ground}, std::pair{"ooze", ooze}})
         for (int c : under)
            EXPECT_GE(delta_e(colour, c), ACTOR_FLOOR)
               << actor.name << " " << rgb_text(pal[colour]) << " on the " << where << " "
               << rgb_text(pal[c]);
   }
}

// The shadows under walkers and bouncers darken what lies under them through the light table. On
// the ooze's body colour that must give a colour of its own, not one that a good part of the ooze
// is painted with already (a rim, a band), or the shadow reads as one more of its stripes.
TEST_F(ArtContrast, ShadowOnTheOozeIsAColourOfItsOwn)
{
   COLOR_MAP table;
   create_light_table(&table, pal, 0, 0, 0, nullptr);
   std::vector<int> painted = colours_covering(MARKED_GROUND, PAINTED_SHARE);
   ASSERT_FALSE(painted.empty());
   int shadow = table.data[SHADOW_LEVEL][painted[0]];
   for (int c : painted)
      EXPECT_GE(delta_e(shadow, c), SHADOW_FLOOR)
         << "shadow " << rgb_text(pal[shadow]) << " on the ooze " << rgb_text(pal[painted[0]])
         << " against " << rgb_text(pal[c]);
}

// An outline parts a figure from whatever it stands on: dark on dark moss it vanishes, and the
// figure melts into the ground. Against every colour that covers a good part of the moss as the
// map draws it.
TEST_F(ArtContrast, OutlinesStandOutFromTheMoss)
{
   const std::vector<Figure> cases = walkers_and_bouncer();
   DrawnMap drawn = draw_map(1);
   std::vector<int> moss = moss_colours_covering(drawn, 0.1);
   forget(drawn);
   for (const Figure &figure : cases) {
      int outline = outline_colour(figure.object, figure.region);
      for (int c : moss)
         EXPECT_GE(delta_e(outline, c), OUTLINE_FLOOR)
            << figure.name << " outline " << rgb_text(pal[outline]) << " on the moss "
            << rgb_text(pal[c]);
   }
}

// --- The ground as the map draws it -------------------------------------------------------------

// Busy ground swallows shadows and outlines: the moss keeps large flat areas with its detail in
// small clusters, so few neighbouring pixels differ, across or down; and it holds only a speck or
// two of cold water colour in a cell, which would read as a lattice of glints over the field.
TEST_F(ArtContrast, TheMossIsCalm)
{
   const double MOST_CHANGING_PAIRS = 0.30;
   const int MOST_SPECKS_A_CELL = 2;
   auto cold = [&](int c) {  // between green and blue: the teal of standing water
      Lab lab = lab_of(pal[c]);
      return lab.a < -10.0 && lab.b < 0.0;
   };
   for (unsigned seed = 1; seed <= MAP_SEEDS; seed++) {
      DrawnMap drawn = draw_map(seed);
      BITMAP *bmp = drawn.picture;
      int across = 0, across_changing = 0, down = 0, down_changing = 0;
      std::map<std::pair<int, int>, int> specks;
      for (int y = 0; y < bmp->h; y++)
         for (int x = 0; x < bmp->w; x++) {
            if (!common_ground_at(drawn, x, y))
               continue;
            int c = getpixel(bmp, x, y);
            if (x + 1 < bmp->w && common_ground_at(drawn, x + 1, y)) {
               across++;
               across_changing += c != getpixel(bmp, x + 1, y);
            }
            if (y + 1 < bmp->h && common_ground_at(drawn, x, y + 1)) {
               down++;
               down_changing += c != getpixel(bmp, x, y + 1);
            }
            if (cold(c))
               specks[{x / CELL_SIZE, y / CELL_SIZE}]++;
         }
      EXPECT_LE(across_changing, MOST_CHANGING_PAIRS * across)
         << "map " << seed << ": " << 100.0 * across_changing / across << " % across";
      EXPECT_LE(down_changing, MOST_CHANGING_PAIRS * down)
         << "map " << seed << ": " << 100.0 * down_changing / down << " % down";
      auto most = std::max_element(specks.begin(), specks.end(),
                                   [](auto a, auto b) { return a.second < b.second; });
      if (most != specks.end()) {
         EXPECT_LE(most->second, MOST_SPECKS_A_CELL)
            << "map " << seed << ", cell (" << most->first.first << ", " << most->first.second
            << ")";
      }
      forget(drawn);
   }
}

// Marked tiles run together into one pool: its edge belongs where the ooze meets the moss, not
// inside it, where a dark rim at every cell would stack the pool into ledges 16 pixels apart.
// Every row of a 3x3 block inside a wider pool, with the marked variants in every place, keeps
// close to the block's mean lightness.
TEST_F(ArtContrast, APoolOfOozeHasNoLedges)
{
   const double MOST_ROW_DEPARTURE = 0.15;  // of the block's mean lightness
   const int POOL = 5, FIRST = 4;           // a 5x5 pool from cell (4, 4); its middle 3x3 measured
   for (int shift = 0; shift < MARKED_VARIANTS; shift++) {
      DrawnMap drawn = draw_map(1, [shift](CMap *map) {
         for (int x = FIRST; x < FIRST + POOL; x++)
            for (int y = FIRST; y < FIRST + POOL; y++)
               map->tiles[x][y]->type = MARKED_BASE + (x + 3 * y + shift) % MARKED_VARIANTS;
      });
      const int left = (FIRST + 1) * CELL_SIZE, top = (FIRST + 1) * CELL_SIZE;
      const int size = 3 * CELL_SIZE;
      std::vector<double> rows;
      double mean = 0.0;
      for (int y = top; y < top + size; y++) {
         double sum = 0.0;
         for (int x = left; x < left + size; x++)
            sum += lab_of(pal[getpixel(drawn.picture, x, y)]).l;
         rows.push_back(sum / size);
         mean += sum / size / size;
      }
      for (int i = 0; i < size; i++)
         EXPECT_NEAR(rows[i], mean, MOST_ROW_DEPARTURE * mean)
            << "variants shifted by " << shift << ", row " << i << " of the block";
      forget(drawn);
   }
}

}  // namespace
