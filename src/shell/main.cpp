// main.cpp -- the program's entry point; everything else lives in the game library.
#include <allegro.h>
#include "shell/startup.h"

int main()
{
   return run_game();
}
END_OF_MAIN()
