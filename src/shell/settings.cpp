// settings.cpp -- the settings file "fh.dat": four little-endian 32-bit ints, read at start-up,
// written at exit.
#include "shell/settings.h"
#include <allegro.h>
#include "shell/files.h"
#include "shell/log.h"

int windowed = 1;
int sound_volume = 0;
int music_volume = 0;
int high_score = 0;

void use_default_settings()
{
   sound_volume = 200;
   music_volume = 100;
   windowed = 1;
   high_score = 500;
}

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

static void put_value(unsigned char *bytes, int value)
{
   for (int i = 0; i < 4; i++)
      bytes[i] = (unsigned char)((unsigned int)value >> (8 * i));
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
   // A file that opens but cannot be read (a folder in its place) is as good as missing.
   const bool unreadable = pack_ferror(f) != 0;
   pack_fclose(f);
   if (unreadable) {
      log_message("    something wrong with game data");
      return 0;
   }
   return 1;
}

// A full disk or a failing write must not leave a good settings file cut short. The library's
// packed-file writer does not report a write that fails as the file is closed, so plain files are
// used.
void save_settings()
{
   unsigned char bytes[16];
   put_value(bytes, windowed);
   put_value(bytes + 4, sound_volume);
   put_value(bytes + 8, music_volume);
   put_value(bytes + 12, high_score);
   write_whole_file(settings_file(), bytes, sizeof bytes);
}
