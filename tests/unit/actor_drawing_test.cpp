// actor_drawing_test.cpp -- shadows through a real light table, sheet cells, hops, death, heights.
#include <gtest/gtest.h>
#include <allegro.h>
#include <utility>
#include <vector>
#include "actors/actor.h"

namespace {

// Checks what CActor::draw() paints by comparing single pixels of an 8-bit bitmap with a saved
// copy of its background. The fixture paints dest, copies it to ground and builds a sheet with one
// colour per cell. A test then sets an actor's public fields, draws it on dest and asks the
// helpers which rows changed, which span is shaded and which cell was blitted. Tests that draw
// several cases copy ground back over dest before each one, or the previous drawing would count as
// a change.
const int SHADOW = 150;
const int CELLS = 22;        // 16 walking cells and 6 death cells
const int OPAQUE_ROWS = 20;  // sheet cells are transparent below this, so the shadow shows

int cell_colour(int cell)
{
   // Gives 160 to 181 for the 22 cells, clear of the ground's 100 to 149, so a sheet pixel cannot
   // pass for ground.
   return 160 + cell;
}

// Ground in varied colours, a grey palette whose light table really darkens them, and a walker
// sheet whose cells can be told apart by colour.
class DrawingTest : public testing::Test {
protected:
   COLOR_MAP table;
   BITMAP *dest = nullptr;
   BITMAP *ground = nullptr;
   BITMAP *sheet = nullptr;

   void SetUp() override
   {
      PALETTE pal;
      // Allegro palette components run from 0 to 63, hence the division by 4.
      for (int i = 0; i < 256; i++)
         pal[i].r = pal[i].g = pal[i].b = i / 4;
      create_light_table(&table, pal, 0, 0, 0, nullptr);
      dest = create_bitmap(320, 240);
      for (int x = 0; x < dest->w; x++)
         for (int y = 0; y < dest->h; y++)
            putpixel(dest, x, y, 100 + (x + 3 * y) % 50);
      ground = create_bitmap(320, 240);
      blit(dest, ground, 0, 0, 0, 0, 320, 240);

      sheet = create_bitmap(16 * CELLS, 32);
      clear_to_color(sheet, 0);
      for (int c = 0; c < CELLS; c++)
         rectfill(sheet, 16 * c, 0, 16 * c + 15, OPAQUE_ROWS - 1, cell_colour(c));

      // Allegro blends through the global color_map, which must point at a table that outlives the
      // drawing. Translucent mode is switched on last because putpixel() and rectfill() obey it
      // too and would blend the test pictures instead of painting them.
      color_map = &table;
      drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
   }
   void TearDown() override
   {
      // The drawing mode is global, so it would carry over into later tests.
      solid_mode();
      destroy_bitmap(sheet);
      destroy_bitmap(ground);
      destroy_bitmap(dest);
   }

   // In translucent mode Allegro looks up data[drawn colour][colour underneath], so this is the
   // ground colour after shadow colour 150 is drawn over it.
   int shaded(int ground_colour) { return table.data[SHADOW][ground_colour]; }
   bool is_shaded(int x, int y) { return getpixel(dest, x, y) == shaded(getpixel(ground, x, y)); }
   bool is_ground(int x, int y) { return getpixel(dest, x, y) == getpixel(ground, x, y); }

   // The shaded span of a row, checked to be one unbroken run; {1, 0} when nothing is shaded.
   std::pair<int, int> shaded_span(int y)
   {
      // from > to stands for "nothing found yet"; the first changed pixel sets both, and later
      // ones move only to.
      int from = 1, to = 0;
      for (int x = 0; x < dest->w; x++)
         if (!is_ground(x, y)) {
            // Any changed pixel in the row has to be shadow, so callers must pick rows the opaque
            // part of the sprite does not reach.
            EXPECT_TRUE(is_shaded(x, y)) << x << "," << y;
            if (from > to)
               from = x;
            to = x;
         }
      return {from, to};
   }
   // Rows whose pixels changed at all.
   std::vector<int> changed_rows()
   {
      std::vector<int> rows;
      for (int y = 0; y < dest->h; y++)
         for (int x = 0; x < dest->w; x++)
            if (!is_ground(x, y)) {
               rows.push_back(y);
               // One changed pixel is enough: each row is listed once, in ascending order, so
               // back() is the lowest changed row.
               break;
            }
      return rows;
   }
   // The top-left of the opaque cell drawn, and which cell it was; checks the whole block.
   void expect_cell(int left, int top, int cell)
   {
      for (int x = left; x < left + 16; x++)
         for (int y = top; y < top + OPAQUE_ROWS; y++)
            ASSERT_EQ(getpixel(dest, x, y), cell_colour(cell)) << x << "," << y;
      // The loop would also accept a larger block of the same colour; these pixels just outside
      // the top, left and right edges rule that out.
      EXPECT_NE(getpixel(dest, left, top - 1), cell_colour(cell));
      EXPECT_NE(getpixel(dest, left - 1, top), cell_colour(cell));
      EXPECT_NE(getpixel(dest, left + 16, top), cell_colour(cell));
   }
};

TEST_F(DrawingTest, TheLightTableDarkensTheGround)
{
   // These are the ground's colours. If shading left one unchanged, is_ground() would hold inside
   // a shadow and the span checks would miss it.
   for (int c = 100; c < 150; c++)
      ASSERT_NE(shaded(c), c) << "the shadow test could not see a shadow on colour " << c;
}

TEST_F(DrawingTest, ActorWithoutSpriteDrawsNothing)
{
   for (int kind : {PLAYER, FROG, BOUNCER, MARK_ANIMATION, LANDING_EFFECT}) {
      CActor a(kind, 0);
      a.x = a.y = 100;
      a.draw(dest);
      EXPECT_TRUE(changed_rows().empty()) << "kind " << kind;
   }
}

TEST_F(DrawingTest, PlayerShadowRowsAndCell)
{
   CActor p(PLAYER, 1);
   // The fraction must be dropped, not rounded: 100.9 draws at 100.
   p.x = p.y = 100.9;
   p.facing = 3;
   p.frame = 2;
   p.sprite = sheet;
   p.draw(dest);

   // The cell is facing * 4 + frame, 3 * 4 + 2 = 14, and its top is 24 above y. Its opaque rows
   // are 76 to 95, so the shadow at 103 to 106 shows through the transparent rows.
   expect_cell(100, 76, 14);
   EXPECT_EQ(shaded_span(103), std::make_pair(103, 113));
   EXPECT_EQ(shaded_span(104), std::make_pair(102, 114));
   EXPECT_EQ(shaded_span(105), std::make_pair(102, 114));
   EXPECT_EQ(shaded_span(106), std::make_pair(103, 113));
   EXPECT_EQ(changed_rows().back(), 106);
   EXPECT_TRUE(is_ground(100, 96)) << "the sheet's transparent rows leave the ground";
}

TEST_F(DrawingTest, FrogHopsAndItsShadowNarrows)
{
   // The lift raises the sprite and trims the shadow at both ends, while the shadow's rows stay
   // put. At frame 2 the cell's top is 120 - 24 - 2 = 94 and row 124 is shaded from 54 to 62
   // instead of 52 to 64.
   struct Case {
      int frame, lift;
   } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}};
   for (const Case &c : cases) {
      blit(ground, dest, 0, 0, 0, 0, 320, 240);
      CActor a(FROG, 0);
      a.x = 50;
      a.y = 120;
      a.frame = c.frame;
      a.sprite = sheet;
      a.draw(dest);
      SCOPED_TRACE(testing::Message() << "frame " << c.frame);
      expect_cell(50, 120 - 24 - c.lift, c.frame);
      EXPECT_EQ(shaded_span(124), std::make_pair(52 + c.lift, 64 - c.lift));
      EXPECT_EQ(shaded_span(125), std::make_pair(52 + c.lift, 64 - c.lift));
      EXPECT_EQ(shaded_span(123), std::make_pair(53 + c.lift, 63 - c.lift));
      EXPECT_EQ(shaded_span(126), std::make_pair(53 + c.lift, 63 - c.lift));
   }
}

TEST_F(DrawingTest, DyingPlayerShowsItsDeathCells)
{
   // The last row is the player alive: its walking cell at frame 2, unlifted where a frog hops.
   struct Case {
      int timer, cell;
   } cases[] = {
      {120, 16}, {119, 17}, {112, 17}, {111, 18}, {104, 18}, {103, 19}, {95, 16}, {48, 17},
      {47, 19},  {32, 19},  {31, 20},  {16, 20},  {15, 21},  {1, 21},   {0, 6},
   };
   for (const Case &c : cases) {
      blit(ground, dest, 0, 0, 0, 0, 320, 240);
      CActor p(PLAYER, 1);
      p.x = p.y = 100;
      p.facing = 1;
      p.frame = 2;
      p.death_timer = c.timer;
      p.sprite = sheet;
      p.draw(dest);
      SCOPED_TRACE(testing::Message() << "death_timer " << c.timer);
      expect_cell(100, 76, c.cell);
   }
}

TEST_F(DrawingTest, OnlyThePlayerHasDeathCells)
{
   CActor frog(FROG, 0);
   frog.x = frog.y = 100;
   frog.death_timer = 48;
   frog.facing = 2;
   frog.sprite = sheet;
   frog.draw(dest);
   // Cell 8 is the walking cell for facing 2, frame 0; a player with this timer would show cell
   // 17.
   expect_cell(100, 76, 8);
}

TEST_F(DrawingTest, BouncerShadowShrinksWithHeight)
{
   BITMAP *ball = create_bitmap(4, 4);
   clear_to_color(ball, 0);  // invisible, so only the shadow shows
   // The half width is 30 - height / 5, cut to a whole number and never below 4: 50.5 gives 19.9,
   // so 19, and 139 would give 2 but stays at 4.
   struct Case {
      double height;
      int half_width;
   } cases[] = {{0, 30}, {50, 20}, {50.5, 19}, {129.9, 4}, {130, 4}, {139, 4}};
   for (const Case &c : cases) {
      blit(ground, dest, 0, 0, 0, 0, 320, 240);
      CActor b(BOUNCER, 0);
      b.x = 100.7;
      b.y = 150.4;
      b.height = c.height;
      b.sprite = ball;
      b.draw(dest);
      SCOPED_TRACE(testing::Message() << "height " << c.height);
      const int w = c.half_width;
      EXPECT_EQ(shaded_span(148), std::make_pair(100 - w + 4, 100 + w + 6));
      EXPECT_EQ(shaded_span(149), std::make_pair(100 - w + 4, 100 + w + 6));
      EXPECT_EQ(shaded_span(150), std::make_pair(100 - w + 5, 100 + w + 5));
      EXPECT_EQ(shaded_span(147), std::make_pair(100 - w + 5, 100 + w + 5));
      EXPECT_EQ(changed_rows(), (std::vector<int>{147, 148, 149, 150}));
   }
   destroy_bitmap(ball);
}

TEST_F(DrawingTest, BouncerSpriteStandsItsHeightAboveTheGround)
{
   BITMAP *ball = create_bitmap(20, 10);
   clear_to_color(ball, 190);
   CActor b(BOUNCER, 0);
   b.x = 100;
   b.y = 150;
   // The sprite is centred on x, and its height above ground loses the fraction first: the top is
   // 150 - 50 - 10 = 90, where cutting 89.5 would give 89.
   b.height = 50.5;
   b.sprite = ball;
   b.draw(dest);
   for (int x = 90; x < 110; x++)
      for (int y = 90; y < 100; y++)
         ASSERT_EQ(getpixel(dest, x, y), 190) << x << "," << y;
   EXPECT_NE(getpixel(dest, 89, 90), 190);
   EXPECT_NE(getpixel(dest, 110, 90), 190);
   EXPECT_NE(getpixel(dest, 90, 89), 190);
   EXPECT_NE(getpixel(dest, 90, 100), 190);
   destroy_bitmap(ball);
}

TEST_F(DrawingTest, AnimationsDrawWithoutShadow)
{
   CActor mark(MARK_ANIMATION, 0);
   mark.x = 50.5;
   mark.y = 100.5;
   mark.frame = 5;
   mark.sprite = sheet;
   mark.draw(dest);
   expect_cell(50, 72, 5);
   // The last changed row is the cell's own last opaque row, 91, so nothing was shaded below it.
   EXPECT_EQ(changed_rows().back(), 72 + OPAQUE_ROWS - 1);

   blit(ground, dest, 0, 0, 0, 0, 320, 240);
   BITMAP *splash = create_bitmap(6, 3);
   clear_to_color(splash, 191);
   CActor landing(LANDING_EFFECT, 0);
   landing.x = 30.9;
   landing.y = 40.9;
   landing.sprite = splash;
   landing.draw(dest);
   // A landing effect has its top-left corner at its own truncated position, with no offset:
   // columns 30 to 35, rows 40 to 42.
   EXPECT_EQ(getpixel(dest, 30, 40), 191);
   EXPECT_EQ(getpixel(dest, 35, 42), 191);
   EXPECT_EQ(changed_rows(), (std::vector<int>{40, 41, 42}));
   destroy_bitmap(splash);
}

}  // namespace
