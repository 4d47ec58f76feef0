// startup.cpp -- bringing the program up and taking it down again.
#include "shell/startup.h"

int init_ok = 0;

int run_game()
{
   return 0;
}
