// The game's own copy of glibc's rand(), which Windows builds draw from, against the real one.
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "shell/glibc_rand.h"

// Seeds of every kind: 0 (taken as 1), small ones, the clock's, and those above 2^31 that glibc
// takes as negative words. Past the first few thousand draws every word of the state has been
// replaced many times over.
TEST(GlibcRand, DrawsWhatTheCLibraryDraws)
{
   for (unsigned seed : {0u, 1u, 2u, 42u, 127773u, 1766047553u, 0x7fffffffu, 0x80000000u,
                         0xdeadbeefu, 0xffffffffu}) {
      std::srand(seed);
      glibc_srand(seed);
      for (int i = 0; i < 5000; i++) {
         const int expected = std::rand();
         ASSERT_EQ(glibc_rand(), expected) << "seed " << seed << ", draw " << i;
      }
   }
}
