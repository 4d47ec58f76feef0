// random.cpp -- the shared rand() sequence, its seed and its count of draws.
#include "shell/random.h"
#include <cstdlib>

unsigned random_seed = 1;  // the runtime library's own until seeded
unsigned long long random_draws = 0;

void seed_random(unsigned seed)
{
   std::srand(seed);
   random_seed = seed;
   random_draws = 0;
}

int random_draw()
{
   random_draws++;
   return std::rand();
}

void skip_random_draws(unsigned long long count)
{
   for (unsigned long long i = 0; i < count; i++)
      random_draw();
}
