// rand_sequence.h -- the numbers the shared rand() sequence is about to give, worked out before
// the code under test draws them.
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
