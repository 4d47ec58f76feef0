// command_line.cpp -- the program's options: --help, --version, and a form of every preference.
#include "shell/command_line.h"
#include <string>
#include "shell/files.h"
#include "shell/input.h"
#include "shell/preferences.h"
#include "shell/product.h"

// Words in lines of at most 78 characters.
static std::string wrapped(const std::string &words)
{
   std::string text, line;
   size_t start = 0;
   while (start < words.size()) {
      size_t end = words.find(' ', start);
      if (end == std::string::npos)
         end = words.size();
      const std::string word = words.substr(start, end - start);
      if (!line.empty() && line.size() + 1 + word.size() > 78) {
         text += line + "\n";
         line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
      start = end + 1;
   }
   return text + line + "\n";
}

static std::string usage()
{
   return "Usage: mirefen [OPTION]...\n"
          "Walk the marsh, let the frogs scatter, keep off the marked ground.\n"
          "\n"
          "Each option below chooses for this run what mirefen.cfg chooses for every run:\n" +
          preferences_usage() +
          "  --key ACTION=KEY\n"
          "      an extra key for left, right, up, down, back, confirm or screenshot (none)\n"
          "  --help, --version\n"
          "      show this help, or the version, and exit\n"
          "\n"
          "Keys: the arrow keys walk and choose, SPACE or ENTER picks, ESC pauses or goes back,\n"
          "F1 saves a screenshot; SPACE or ESC skips the splash screens.\n"
          "Key names, for --key and mirefen.cfg:\n" +
          wrapped(key_names()) + files_usage();
}

static int misused(FILE *err, const std::string &what)
{
   std::fprintf(err, "mirefen: %s\n%s", what.c_str(), usage().c_str());
   forget_choices_for_this_run();
   return MISUSED;
}

// "--name VALUE", "--name=VALUE", or a switch "--name" alone.
static int read_option(int argc, const char *const *argv, int &i, FILE *err)
{
   const std::string arg = argv[i];
   const size_t equals = arg.find('=');
   const std::string option = arg.substr(2, equals == std::string::npos ? equals : equals - 2);
   std::string value, problem;
   if (is_switch(option)) {
      if (equals != std::string::npos)
         return misused(err, "--" + option + " takes no value");
   } else if (option_values(option).empty()) {
      return misused(err, "unknown option '" + arg.substr(0, equals) + "'");
   } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
   } else if (i + 1 == argc) {
      return misused(err, "--" + option + " needs a value: " + option_values(option));
   } else {
      value = argv[++i];
   }
   if (!choose_for_this_run(option, value, problem))
      return misused(err, problem);
   return PLAY_THE_GAME;
}

int read_command_line(int argc, const char *const *argv, FILE *out, FILE *err)
{
   forget_choices_for_this_run();
   for (int i = 1; i < argc; i++) {
      const std::string arg = argv[i];
      if (arg == "--help" || arg == "--version") {
         if (arg == "--help")
            std::fputs(usage().c_str(), out);
         else
            std::fprintf(out, "%s %s\n", GAME_NAME, GAME_VERSION);
         forget_choices_for_this_run();
         return DONE;
      }
      if (arg.rfind("--", 0) != 0)
         return misused(err,
                        (arg.rfind("-", 0) == 0 ? "unknown option '" : "unexpected argument '") +
                           arg + "'");
      if (read_option(argc, argv, i, err) == MISUSED)
         return MISUSED;
   }
   return PLAY_THE_GAME;
}
