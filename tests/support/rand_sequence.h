// rand_sequence.h -- the numbers the shared rand() sequence is about to give, worked out before
// the code under test draws them, and seeds that steer it into a chosen branch.
#pragma once
#include <cstdlib>
#include <vector>

// The next n numbers after srand(seed); seeds again, so the code under test draws the same ones.
inline std::vector<int> rand_sequence(unsigned seed, int n)
{
   std::srand(seed);
   std::vector<int> numbers;
   for (int i = 0; i < n; i++)
      numbers.push_back(std::rand());
   std::srand(seed);
   return numbers;
}

// What one coming number must give: rand() % modulus from low to high.
struct Draw {
   int modulus, low, high;
};

// Any number at all, for a draw that only has to be skipped.
const Draw ANY_DRAW = {1, 0, 0};

// The first seed from 1 on whose coming numbers meet the draws, in order.
inline unsigned seed_for(const std::vector<Draw> &draws)
{
   for (unsigned seed = 1;; seed++) {
      std::srand(seed);
      bool met = true;
      for (const Draw &d : draws) {
         const int value = std::rand() % d.modulus;
         if (value < d.low || value > d.high) {
            met = false;
            break;
         }
      }
      if (met)
         return seed;
   }
}
