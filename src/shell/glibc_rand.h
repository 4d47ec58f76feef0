// glibc_rand.h -- the sequence that the GNU C library's srand() and rand() give: an additive
// feedback generator of 31 words. A replay holds a seed and the draws made from it, so a game
// recorded on Linux plays the same only where rand() draws exactly these numbers; Windows' own
// rand() draws others, and there this sequence takes its place.
#pragma once

void glibc_srand(unsigned seed);
int glibc_rand();  // 0..2147483647, as glibc's RAND_MAX
