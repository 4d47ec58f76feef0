// art_contrast_test.cpp -- what moves on the field stands out from the ground under it: the main
// colour, the outline and the median pixel of every actor and effect of the built graphics archive
// against the colours of the common ground and of the poisoned ground, the shadow the game darkens
// the ooze with, the player's cue on marked ground, and the ground itself as the map draws it: a
// dark, calm ooze in pools without ledges, and calm moss whose cells draw no grid.
#include <allegro.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "actors/actor.h"
#include "gfx_data.h"
#include "map/map.h"
#include "play/danger.h"
#include "play/game.h"
#include "cielab.h"
#include "scratch_dir.h"
#include "shell/archive.h"
#include "shell/preferences.h"
#include "shell/state.h"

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
   double delta_e_2000(int c1, int c2) { return ::delta_e_2000(lab_of(pal[c1]), lab_of(pal[c2])); }

   // The body colour of the ooze and the base colour of the moss: the commonest of the cells of
   // the marked and of the common ground.
   int ooze_body() { return three_commonest(MARKED_GROUND)[0]; }
   int moss_base() { return three_commonest(COMMON_GROUND)[0]; }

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

// A few minutes into a game the ooze covers most of the field: a dark, calm purple, below what
// moves over it in lightness and in chroma, so that the actors lead and the ground stays behind.
TEST_F(ArtContrast, TheOozeIsADarkCalmPurple)
{
   const Lab body = lab_of(pal[ooze_body()]);
   const double hue = hue_degrees(body.a, body.b);
   EXPECT_LE(body.l, 30.0) << rgb_text(pal[ooze_body()]);
   EXPECT_LE(chroma(body), 50.0) << rgb_text(pal[ooze_body()]);
   EXPECT_TRUE(hue >= 290.0 && hue <= 345.0) << "hue " << hue << ": not a purple";
}

double median(std::vector<double> values)
{
   std::sort(values.begin(), values.end());
   const size_t n = values.size();
   return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Each figure as a whole, its outline and shading included: the median of its pixels' differences
// from the ooze's body colour and from the moss's base colour. A figure whose main colour is far
// from the ground still sinks into it when most of its pixels (a thick dark outline, deep shades
// of the ground's hue) lie close to it.
TEST_F(ArtContrast, MostOfEveryFigureStandsApartFromTheOozeAndTheMoss)
{
   const double FROM_OOZE = 38.0, FROM_MOSS = 30.0;  // CIEDE2000
   std::vector<Figure> cases = walkers_and_bouncer();
   cases.push_back({"mark animation", GFX_MARK_ANIM, {0, 0, 16, 32, 8}});
   const int ooze = ooze_body(), moss = moss_base();
   for (const Figure &figure : cases) {
      std::vector<double> to_ooze, to_moss;
      visit_opaque(figure.object, figure.region, [&](int colour, bool) {
         to_ooze.push_back(delta_e_2000(colour, ooze));
         to_moss.push_back(delta_e_2000(colour, moss));
      });
      EXPECT_GE(median(to_ooze), FROM_OOZE)
         << figure.name << " against the ooze " << rgb_text(pal[ooze]);
      EXPECT_GE(median(to_moss), FROM_MOSS)
         << figure.name << " against the moss " << rgb_text(pal[moss]);
   }
}

// The cue the player shows on marked ground, drawn by the game over the ooze: the meter's fill in a
// colour found nowhere on the player's sheet, nor in the ooze or the moss, so that it never reads
// as part of the hood; its empty track a mid tone, apart from black and from the ooze, so that
// from the first tick it shows as a gauge rather than a black slab; and the glow around the figure
// apart from the sparkles of the mark animation, which rise from the same ooze beside it.
TEST_F(ArtContrast, TheDangerCueStandsApartFromThePlayerAndTheGround)
{
   const double FILL_APART = 30.0, TRACK_APART = 15.0, GLOW_APART = 20.0;  // CIEDE2000
   const int PX = 24, PY = 40, METER_X = PX + 1, METER_Y = PY - 22;        // where the meter stands
   DATAFILE *saved_data = gfx_data;
   gfx_data = data;
   derive_game_palette(game_palette());
   COLOR_MAP table;
   create_light_table(&table, pal, 0, 0, 0, nullptr);
   color_map = &table;
   player = spawn_actor(PX, PY, PLAYER, 0);
   danger_cue = 1;
   timer_ticks = 0;  // the glow lit
   BITMAP *with = create_bitmap(64, 64), *without = create_bitmap(64, 64);
   auto draw = [&](int ticks) {
      marked_ticks = ticks;
      clear_to_color(with, ooze_body());
      clear_to_color(without, ooze_body());
      drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
      draw_player_in_danger(with);
      drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
      player->draw(without);
      solid_mode();
   };
   draw(1);
   const int track = getpixel(with, METER_X + 6, METER_Y + 1);
   int glow = -1;
   for (int y = METER_Y + 4; y < 64; y++)
      for (int x = 0; x < 64; x++)
         if (getpixel(with, x, y) != getpixel(without, x, y))
            glow = getpixel(with, x, y);
   draw(MARKED_DEATH - 1);
   const int fill = getpixel(with, METER_X + 1, METER_Y + 1);
   delete player;
   player = nullptr;
   danger_cue = marked_ticks = 0;
   destroy_bitmap(with);
   destroy_bitmap(without);
   color_map = nullptr;
   gfx_data = saved_data;

   ASSERT_NE(glow, -1) << "no glow drawn";
   std::set<int> near = {ooze_body(), moss_base()};
   visit_opaque(GFX_PLAYER, {0, 0, picture(GFX_PLAYER)->w, 32, 1},
                [&](int colour, bool) { near.insert(colour); });
   for (int c : near)
      EXPECT_GE(delta_e_2000(fill, c), FILL_APART)
         << "meter " << rgb_text(pal[fill]) << " against " << rgb_text(pal[c]);
   EXPECT_GE(delta_e_2000(track, 0), TRACK_APART) << "track " << rgb_text(pal[track]);
   EXPECT_GE(delta_e_2000(track, ooze_body()), TRACK_APART) << "track " << rgb_text(pal[track]);
   const int sparkles = main_colour(GFX_MARK_ANIM, {80, 0, 16, 32, 3});
   EXPECT_GE(delta_e_2000(glow, sparkles), GLOW_APART)
      << "glow " << rgb_text(pal[glow]) << ", sparkles " << rgb_text(pal[sparkles]);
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
// inside it, where a dark rim at every cell would stack the pool into ledges 16 pixels apart, and
// where the marks of the ooze, gathered in one row of the cells, would draw a band across it.
// Every row of a 3x3 block inside a wider pool keeps close to the block's mean lightness, whatever
// the mix of marked types. A row's mean and the block's are both sums over the block's three
// columns, and a ratio of sums lies between the least and the greatest ratio of its parts: the
// worst mix has the same stack of types down every column. So each of the 4^4 stacks (the block's
// three cells and the cell below them, whose ooze swells over the block) stands for every mix.
TEST_F(ArtContrast, APoolOfOozeHasNoLedgesInAnyMix)
{
   const double MOST_ROW_DEPARTURE = 0.15;  // of the block's mean lightness
   const int FIRST = 4, LAST = 8;           // a 5x5 pool of cells 4..8; cells 5..7 measured
   const int STACK = 4;                     // cells 5..8 down a column
   auto type_of = [](int stack, int y) {    // stack's digit for cell y; cell 4 takes cell 5's
      for (int i = FIRST + 1; i < std::max(y, FIRST + 1); i++)
         stack /= MARKED_VARIANTS;
      return MARKED_BASE + stack % MARKED_VARIANTS;
   };
   int stacks = 1;
   for (int i = 0; i < STACK; i++)
      stacks *= MARKED_VARIANTS;
   struct {
      double departure;
      int stack, row;
   } worst = {0.0, 0, 0};
   for (int stack = 0; stack < stacks; stack++) {
      DrawnMap drawn = draw_map(1, [&](CMap *map) {
         for (int x = FIRST; x <= LAST; x++)
            for (int y = FIRST; y <= LAST; y++)
               map->tiles[x][y]->type = type_of(stack, y);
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
         if (std::abs(rows[i] - mean) / mean > worst.departure)
            worst = {std::abs(rows[i] - mean) / mean, stack, i};
      forget(drawn);
   }
   EXPECT_LE(worst.departure, MOST_ROW_DEPARTURE)
      << "types " << type_of(worst.stack, 5) << ", " << type_of(worst.stack, 6) << ", "
      << type_of(worst.stack, 7) << " over " << type_of(worst.stack, 8)
      << " down every column: row " << worst.row << " of the block departs "
      << 100.0 * worst.departure << " % from its mean";
}

// The cells of the moss are 16 pixels square. Where their edges keep to the plain moss, the field's
// columns and rows at each multiple of 16 run as lines of flat colour and draw the grid of cells
// over the whole field. Over whole fields as the map draws them, every column and every row of the
// cells carries detail: pixels other than the moss's base colour.
TEST_F(ArtContrast, TheCellsOfTheMossDrawNoGrid)
{
   const double LEAST_DETAIL = 0.08;
   const int base = moss_base();
   for (unsigned seed = 1; seed <= MAP_SEEDS; seed++) {
      DrawnMap drawn = draw_map(seed);
      BITMAP *bmp = drawn.picture;
      std::vector<int> columns(CELL_SIZE, 0), rows(CELL_SIZE, 0);
      for (int y = 0; y < bmp->h; y++)
         for (int x = 0; x < bmp->w; x++)
            if (getpixel(bmp, x, y) != base) {
               columns[x % CELL_SIZE]++;
               rows[y % CELL_SIZE]++;
            }
      const double pixels = static_cast<double>(bmp->w) * bmp->h / CELL_SIZE;
      const auto least_column = std::min_element(columns.begin(), columns.end());
      const auto least_row = std::min_element(rows.begin(), rows.end());
      EXPECT_GE(*least_column, LEAST_DETAIL * pixels)
         << "map " << seed << ", column " << least_column - columns.begin()
         << " of the cells: " << 100.0 * *least_column / pixels << " %";
      EXPECT_GE(*least_row, LEAST_DETAIL * pixels)
         << "map " << seed << ", row " << least_row - rows.begin()
         << " of the cells: " << 100.0 * *least_row / pixels << " %";
      forget(drawn);
   }
}

// A field holds some fifty tiles of each common type: a strong fleck on one of them (standing
// water, bare peat) repeats across the field as a pattern. The strongest flecks belong to the
// rare tiles; the common ground keeps to colours near the moss, in its cells and its overhangs.
TEST_F(ArtContrast, CommonGroundKeepsToColoursNearTheMoss)
{
   const double MOST_FROM_MOSS = 21.0;  // CIE 1976
   BITMAP *tiles = picture(GFX_TILES);
   const int base = moss_base();
   for (int type : COMMON_GROUND) {
      int strongest = base;
      for (int y = 0; y < TILE_H; y++)
         for (int x = 0; x < TILE_W; x++) {
            const int c = getpixel(tiles, TILE_W * type + x, y);
            if (c != 0 && delta_e(c, base) > delta_e(strongest, base))
               strongest = c;
         }
      EXPECT_LE(delta_e(strongest, base), MOST_FROM_MOSS)
         << "tile type " << type << ": " << rgb_text(pal[strongest]);
   }
}

}  // namespace
