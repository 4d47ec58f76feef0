// glibc_rand.cpp -- glibc's default random(), which rand() calls: r[i] = r[i-3] + r[i-31] on 32
// bits, seeded by the "minimal standard" multiplier 16807 and warmed up by 310 draws thrown away.
#include "shell/glibc_rand.h"
#include <cstdint>

static const int DEGREE = 31;  // words of state
static const int SEPARATION = 3;
static const int WARM_UP = 10 * DEGREE;

static uint32_t state[DEGREE];
static int front = SEPARATION, rear = 0;

void glibc_srand(unsigned seed)
{
   if (seed == 0)
      seed = 1;
   // The seed is taken as glibc takes it, as a signed 32-bit word: a seed above 2^31 is negative.
   int32_t word = static_cast<int32_t>(seed);
   state[0] = seed;
   for (int i = 1; i < DEGREE; i++) {
      // 16807 * word % (2^31 - 1), without overflowing 31 bits (Schrage's method).
      const int32_t hi = word / 127773, lo = word % 127773;
      word = 16807 * lo - 2836 * hi;
      if (word < 0)
         word += 2147483647;
      state[i] = static_cast<uint32_t>(word);
   }
   front = SEPARATION;
   rear = 0;
   for (int i = 0; i < WARM_UP; i++)
      glibc_rand();
}

int glibc_rand()
{
   state[front] += state[rear];
   const int result = static_cast<int>(state[front] >> 1);
   front = (front + 1) % DEGREE;
   rear = (rear + 1) % DEGREE;
   return result;
}
