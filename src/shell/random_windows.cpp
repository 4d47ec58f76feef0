// random_windows.cpp -- the C library's srand() and rand() replaced by glibc's sequence. The game,
// its tests and its tools all draw through rand(); with the library's own two taken over here,
// each of them draws on Windows the numbers it draws on Linux, and a replay plays the same on
// both. The linker takes these over the runtime library's, as it takes a program's own
// definitions before any library's.
#include <cstdlib>
#include "shell/glibc_rand.h"

extern "C" void srand(unsigned seed)
{
   glibc_srand(seed);
}

extern "C" int rand()
{
   return glibc_rand();
}
