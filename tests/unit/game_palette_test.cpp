// game_palette_test.cpp -- the game palette as start-up derives it: black at 0, a dimmed range.
#include <gtest/gtest.h>
#include <allegro.h>
#include "rand_sequence.h"
#include "shell/archive.h"

namespace {

TEST(GamePalette, EntryZeroBlackAndEntries160To223HalveEntries0To63)
{
   // Four numbers for each of the 256 entries: red, green, blue and filler.
   const std::vector<int> numbers = rand_sequence(42, 4 * 256);
   PALETTE stored, pal;
   for (int i = 0; i < 256; i++) {
      // Colour components stay within 0 to 63, Allegro's palette range, while the filler takes any
      // byte value, so that a change to it would show.
      stored[i].r = numbers[4 * i] % 64;
      stored[i].g = numbers[4 * i + 1] % 64;
      stored[i].b = numbers[4 * i + 2] % 64;
      stored[i].filler = numbers[4 * i + 3] % 256;
      pal[i] = stored[i];
   }
   derive_game_palette(pal);

   for (int i = 0; i < 256; i++) {
      // Starting from the stored entry covers those that must stay as they were, 1 to 159 and 224
      // to 255.
      RGB expected = stored[i];
      if (i == 0 || i == 160)  // 160 halves entry 0, which is black by then
         expected.r = expected.g = expected.b = 0;
      else if (i > 160 && i < 224) {
         // Entry 161 halves entry 1, and 223 halves 63; the division drops the remainder, so 63
         // becomes 31.
         expected.r = stored[i - 160].r / 2;
         expected.g = stored[i - 160].g / 2;
         expected.b = stored[i - 160].b / 2;
      }
      EXPECT_EQ(pal[i].r, expected.r) << i;
      EXPECT_EQ(pal[i].g, expected.g) << i;
      EXPECT_EQ(pal[i].b, expected.b) << i;
      EXPECT_EQ(pal[i].filler, stored[i].filler) << "filler " << i;
   }
}

}  // namespace
