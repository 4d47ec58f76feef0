// settings.cpp -- "data/fh.dat": four little-endian 32-bit ints, read at start-up, written at exit.
#include "shell/settings.h"
#include <allegro.h>
#include <cstdio>
#include <string>
#include "shell/files.h"
#include "shell/log.h"

int windowed = 1;
int sound_volume = 0;
int music_volume = 0;
int high_score = 0;

// Fills value from up to four little-endian bytes; a file that ends early leaves the high bytes
// it cannot supply as they were.
static void read_value(PACKFILE *f, int *value)
{
   unsigned char bytes[4];
   long got = pack_fread(bytes, 4, f);
   unsigned int v = (unsigned int)*value;
   for (long i = 0; i < got; i++)
      v = (v & ~(0xFFu << (8 * i))) | ((unsigned int)bytes[i] << (8 * i));
   *value = (int)v;
}

// True when all four bytes were written.
static bool write_value(PACKFILE *f, int value)
{
   unsigned char bytes[4];
   for (int i = 0; i < 4; i++)
      bytes[i] = (unsigned char)((unsigned int)value >> (8 * i));
   return pack_fwrite(bytes, 4, f) == 4;
}

int load_settings()
{
   PACKFILE *f = pack_fopen(settings_file(), "rb");
   if (!f) {
      log_message("    something wrong with game data");
      return 0;
   }
   read_value(f, &windowed);
   read_value(f, &sound_volume);
   read_value(f, &music_volume);
   read_value(f, &high_score);
   pack_fclose(f);
   return 1;
}

// The values go to a new file that takes the old one's place only once it is whole: a full disk
// or a failing write must not leave a good settings file cut short.
void save_settings()
{
   const std::string fresh = std::string(settings_file()) + ".new";
   PACKFILE *f = pack_fopen(fresh.c_str(), "wb");
   if (!f)
      return;
   bool written = write_value(f, windowed);
   written = write_value(f, sound_volume) && written;
   written = write_value(f, music_volume) && written;
   written = write_value(f, high_score) && written;
   written = pack_fclose(f) == 0 && written;
   if (!written || std::rename(fresh.c_str(), settings_file()) != 0)
      std::remove(fresh.c_str());
}
