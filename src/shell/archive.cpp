// archive.cpp -- loading the two data archives; the game palette and the light table.
#include "shell/archive.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include "shell/archive_check.h"
#include "shell/files.h"

DATAFILE *gfx_data = nullptr;
DATAFILE *sfx_data = nullptr;
COLOR_MAP light_table;

RGB *game_palette()
{
   return gfx_palette(GFX_GAME_PAL);
}

// The library names files in the system's wide form, so it reads an archive under any folder
// name; the check that it can be opened at all must too.
static const char *why_unreadable(const std::string &path)
{
   FILE *f = open_file(path.c_str(), "rb");
   if (!f)
      return std::strerror(errno);
   std::fclose(f);
   return nullptr;
}

// Allegro's loader crashes on truncated or damaged files, so only a file whose structure holds
// is handed to it.
static DATAFILE *load_checked(const char *name, std::string &problem)
{
   const std::string path = archive_file(name);
   DATAFILE *data = nullptr;
   const char *why = why_unreadable(path);
   if (!why && !archive_is_whole(path.c_str(), MIREFEN_ARCHIVE_PASSWORD))
      why = "damaged, or not this game's archive";
   if (!why && !(data = load_datafile(path.c_str())))
      why = "cannot be loaded";
   if (why)
      problem += path + ": " + why + "\n";
   return data;
}

// The password is set only around the two loads, so that no other file the program opens is
// read through it.
bool load_archives(std::string &problem)
{
   problem.clear();
   packfile_password(MIREFEN_ARCHIVE_PASSWORD);
   gfx_data = load_checked("gfx.dat", problem);
   sfx_data = load_checked("sfx.dat", problem);
   packfile_password(NULL);
   return gfx_data && sfx_data;
}

void derive_game_palette(RGB *pal)
{
   pal[0].r = pal[0].g = pal[0].b = 0;
   for (int i = 0; i < 64; i++) {
      pal[160 + i].r = pal[i].r / 2;
      pal[160 + i].g = pal[i].g / 2;
      pal[160 + i].b = pal[i].b / 2;
   }
}
