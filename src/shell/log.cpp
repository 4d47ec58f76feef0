// log.cpp -- "log.txt": one line per message, opened and closed each time.
#include "shell/log.h"
#include <cstdarg>
#include <cstdio>

static const char LOG_FILE[] = "log.txt";

void truncate_log()
{
   FILE *f = std::fopen(LOG_FILE, "wt");
   if (f)
      std::fclose(f);
}

void log_message(const char *fmt, ...)
{
   FILE *f = std::fopen(LOG_FILE, "at");
   if (!f)
      return;
   va_list args;
   va_start(args, fmt);
   std::vfprintf(f, fmt, args);
   va_end(args);
   std::fprintf(f, "\n");
   std::fclose(f);
}
