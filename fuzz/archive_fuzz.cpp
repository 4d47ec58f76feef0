// archive_fuzz.cpp -- libFuzzer target: any bytes as a data archive; whatever the structure check
// lets through must load and unload without a crash, a leak or a sanitizer report.
#include "shell/archive_check.h"
#include <allegro.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// The check and the loader read files, so every input goes through one of this process's own.
static std::string archive_path;

static void remove_archive()
{
   std::remove(archive_path.c_str());
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   install_allegro(SYSTEM_NONE, &errno, atexit);
   set_color_depth(8);
   archive_path = "/tmp/mirefen-archive-fuzz-" + std::to_string(getpid()) + ".dat";
   atexit(remove_archive);
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   std::remove(archive_path.c_str());
   FILE *file = std::fopen(archive_path.c_str(), "wb");
   if (!file)
      abort();
   std::fwrite(data, 1, size, file);
   std::fclose(file);

   if (archive_is_whole(archive_path.c_str(), NULL)) {
      DATAFILE *loaded = load_datafile(archive_path.c_str());
      if (!loaded)
         abort();  // whole but not loadable: the check and the loader disagree
      unload_datafile(loaded);
   }
   packfile_password(NULL);
   return 0;
}
