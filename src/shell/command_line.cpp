// command_line.cpp -- the program's options: --help, --version, --scale N|auto, --rest.
#include "shell/command_line.h"
#include <cstring>
#include <string>
#include "shell/display.h"
#include "shell/product.h"
#include "shell/state.h"

static const char USAGE[] =
   "Usage: mirefen [OPTION]...\n"
   "Walk the marsh, let the frogs scatter, keep off the marked ground.\n"
   "\n"
   "  --scale N     open the window at N times 320x240, N from 1 to 8 (default 2)\n"
   "  --scale auto  the largest such window that fits on the desktop\n"
   "  --rest        give the processor back while the game waits for its next tick\n"
   "  --help        show this help and exit\n"
   "  --version     show the version and exit\n"
   "\n"
   "Keys: the arrow keys walk and choose, SPACE or ENTER picks, ESC pauses or goes back,\n"
   "F1 saves a screenshot. Full screen (set in the options) is always 640x480.\n";

static int misused(FILE *err, const std::string &what)
{
   std::fprintf(err, "mirefen: %s\n%s", what.c_str(), USAGE);
   return MISUSED;
}

// "1".."8" or "auto", exactly: no signs, spaces or trailing letters.
static bool read_scale(const char *value, int &scale)
{
   if (std::strcmp(value, "auto") == 0) {
      scale = AUTO_SCALE;
      return true;
   }
   if (std::strlen(value) != 1 || value[0] < '0' + MIN_SCALE || value[0] > '0' + MAX_SCALE)
      return false;
   scale = value[0] - '0';
   return true;
}

int read_command_line(int argc, const char *const *argv, FILE *out, FILE *err)
{
   int scale = display_scale;
   int rest = rest_when_idle;
   for (int i = 1; i < argc; i++) {
      const std::string arg = argv[i];
      if (arg == "--help") {
         std::fputs(USAGE, out);
         return DONE;
      }
      if (arg == "--version") {
         std::fprintf(out, "%s %s\n", GAME_NAME, GAME_VERSION);
         return DONE;
      }
      if (arg == "--rest") {
         rest = 1;
         continue;
      }
      if (arg == "--scale" || arg.rfind("--scale=", 0) == 0) {
         const bool joined = arg != "--scale";
         if (!joined && i + 1 == argc)
            return misused(err, "--scale needs a value: a whole number from 1 to 8, or auto");
         const char *value = joined ? argv[i] + std::strlen("--scale=") : argv[++i];
         if (!read_scale(value, scale))
            return misused(err, "--scale takes a whole number from 1 to 8, or auto, not '" +
                                   std::string(value) + "'");
         continue;
      }
      if (arg.rfind("-", 0) == 0)
         return misused(err, "unknown option '" + arg + "'");
      return misused(err, "unexpected argument '" + arg + "'");
   }
   display_scale = scale;
   rest_when_idle = rest;
   return PLAY_THE_GAME;
}
