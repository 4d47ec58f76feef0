// main.cpp -- the program's entry point; everything else lives in the game library.
#include <allegro.h>
#include "shell/startup.h"

int main(int argc, char *argv[])
{
   return run_game(argc, argv);
}
END_OF_MAIN()
