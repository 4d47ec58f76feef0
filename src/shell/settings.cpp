// settings.cpp -- "data/fh.dat": four little-endian 32-bit ints, read at start-up, written at exit.
#include "shell/settings.h"
#include "shell/log.h"
#include <allegro.h>

static const char SETTINGS_FILE[] = "data/fh.dat";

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

static void write_value(PACKFILE *f, int value)
{
   unsigned char bytes[4];
   for (int i = 0; i < 4; i++)
      bytes[i] = (unsigned char)((unsigned int)value >> (8 * i));
   pack_fwrite(bytes, 4, f);
}

int load_settings()
{
   PACKFILE *f = pack_fopen(SETTINGS_FILE, "rb");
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

void save_settings()
{
   PACKFILE *f = pack_fopen(SETTINGS_FILE, "wb");
   if (!f)
      return;
   write_value(f, windowed);
   write_value(f, sound_volume);
   write_value(f, music_volume);
   write_value(f, high_score);
   pack_fclose(f);
}
