// main.cpp -- mirefen_synth SOURCE OUT.wav: renders one sound source of the game to a WAV file.
#include "synth.h"

#include <cstdio>

int main(int argc, char **argv)
{
   if (argc != 3) {
      std::fprintf(stderr, "usage: mirefen_synth SOURCE.sfx|SOURCE.song OUT.wav\n");
      return 2;
   }
   try {
      write_wav(argv[2], render_score(load_source(argv[1])));
   } catch (const std::exception &e) {
      std::fprintf(stderr, "mirefen_synth: %s: %s\n", argv[1], e.what());
      return 1;
   }
   return 0;
}
