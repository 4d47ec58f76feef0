// log.cpp -- "log.txt": one line per message, opened and closed each time.
#include "shell/log.h"
#include <cstdarg>
#include <cstdio>
#include "shell/files.h"

int logging = 1;

void truncate_log()
{
   if (!logging)
      return;
   FILE *f = open_file(log_file(), "wt");
   if (f)
      std::fclose(f);
}

void log_message(const char *fmt, ...)
{
   if (!logging)
      return;
   FILE *f = open_file(log_file(), "at");
   if (!f)
      return;
   va_list args;
   va_start(args, fmt);
   std::vfprintf(f, fmt, args);
   va_end(args);
   std::fprintf(f, "\n");
   std::fclose(f);
}
