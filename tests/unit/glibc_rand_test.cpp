// The game's own copy of glibc's rand(), against glibc's numbers, and rand() itself: on Linux it
// is glibc's, on Windows the copy takes the runtime library's place. Either way a game draws the
// same numbers on both.
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "shell/glibc_rand.h"

static std::vector<int> copy_draws(unsigned seed, int count)
{
   glibc_srand(seed);
   std::vector<int> numbers;
   for (int i = 0; i < count; i++)
      numbers.push_back(glibc_rand());
   return numbers;
}

static std::vector<int> rand_draws(unsigned seed, int count)
{
   std::srand(seed);
   std::vector<int> numbers;
   for (int i = 0; i < count; i++)
      numbers.push_back(std::rand());
   return numbers;
}

// The first numbers of seed 1 (the sequence of a program that never seeds), as glibc draws them.
TEST(GlibcRand, DrawsGlibcsNumbers)
{
   EXPECT_EQ(copy_draws(1, 8), (std::vector<int>{1804289383, 846930886, 1681692777, 1714636915,
                                                 1957747793, 424238335, 719885386, 1649760492}));
}

// Seeds of every kind: 0 (taken as 1), small ones, the clock's, and those above 2^31 that glibc
// takes as negative words. Past the first few thousand draws every word of the state has been
// replaced many times over.
TEST(GlibcRand, RandDrawsTheSameAsTheCopy)
{
   for (unsigned seed :
        {0u, 1u, 2u, 42u, 127773u, 1766047553u, 0x7fffffffu, 0x80000000u, 0xdeadbeefu, 0xffffffffu})
      EXPECT_EQ(rand_draws(seed, 5000), copy_draws(seed, 5000)) << "seed " << seed;
}
