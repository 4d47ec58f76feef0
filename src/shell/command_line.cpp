// command_line.cpp -- the program's options: --help, --version, and a form of every preference.
#include "shell/command_line.h"
#include <cmath>
#include <cstdlib>
#include <string>
#include "shell/files.h"
#include "shell/input.h"
#include "shell/preferences.h"
#include "shell/product.h"

// Turns the arguments into two sets of choices: the preferences for this run, handed on through
// choose_for_this_run, and replay_choice, kept here. read_command_line clears both, then gives
// each argument that begins with "--" to read_option, which uses up one or two of them and sorts
// the replays' options from the preferences. replay_misuse judges the combinations once everything
// is read, so options may come in any order. A mistake found on the way ends in misused, which
// clears both sets again, so a refused command line leaves no choice half taken.
ReplayChoice replay_choice;

static const double LONGEST_SECONDS = 1e7;  // far beyond any game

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
      // The 1 is the space before the word: a line of 70 characters still takes a word of 7,
      // making 78, while one of 8 starts the next line. A word longer than 78 is never broken and
      // stands on a line of its own.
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
   // The preferences supply their own help, but the replay options are described by hand here, so
   // this text must change along with choose_replay and replay_misuse.
   return "Usage: mirefen [OPTION]...\n"
          "Walk the marsh, let the frogs scatter, keep off the marked ground.\n"
          "\n"
          "Each option below chooses for this run what mirefen.cfg chooses for every run:\n" +
          preferences_usage(installed_layout()) +
          "  --key ACTION=KEY\n"
          "      an extra key for left, right, up, down, back, confirm or screenshot (none)\n"
          "\n"
          "Replays: with --record every game is kept as it ends, in replays/last.mfr, and in\n"
          "replays/best.mfr when it scored higher than the game kept there.\n"
          "  --replay FILE|best|last\n"
          "      watch a recorded game: ESC ends it, SPACE pauses, RIGHT held plays it four\n"
          "      times as fast, F1 takes a screenshot; nothing is recorded or changed\n"
          "  --replay FILE --check\n"
          "      play it through without a display, as fast as it goes, and say whether this\n"
          "      game still plays it the same: exit 0 when it does, 1 where it parts, 2 for a\n"
          "      file that cannot be used\n"
          "  --replay FILE --gif OUT.gif [--from SECONDS] [--to SECONDS] [--scale N]\n"
          "      draw it into an animated GIF, without a display: by default its last 10\n"
          "      seconds, at 320x240 (N times that with --scale N)\n"
          "\n"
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
   replay_choice = ReplayChoice();
   return MISUSED;
}

// What an option of the replays takes, for messages; "" when it is none of theirs.
static std::string replay_option_values(const std::string &option)
{
   if (option == "replay")
      return "a replay file, best or last";
   if (option == "gif")
      return "the GIF file to write";
   if (option == "from" || option == "to")
      return "seconds of the game";
   return "";
}

static bool is_replay_option(const std::string &option)
{
   // "check" takes no value, so replay_option_values answers "" for it as for a stranger, and it
   // has to be named separately.
   return option == "check" || !replay_option_values(option).empty();
}

// Plain seconds, such as 75 or 12.5.
static bool read_seconds(const std::string &text, double &seconds)
{
   // strtod alone would also take signs, exponents, "inf", "nan" and leading spaces. Letting only
   // digits and points through also keeps the result from being negative, which matters because -1
   // means "not given".
   if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
      return false;
   char *end = nullptr;
   seconds = std::strtod(text.c_str(), &end);
   // strtod stops at the first character it cannot use: "1.2.3" leaves ".3" and "." leaves itself,
   // so both are refused. A number too long for a double becomes infinite and fails here too.
   return *end == '\0' && std::isfinite(seconds) && seconds <= LONGEST_SECONDS;
}

static bool choose_replay(const std::string &option, const std::string &value, std::string &problem)
{
   ReplayChoice &c = replay_choice;
   if (option == "check")
      c.check = true;
   else if (option == "replay")
      c.name = value;
   else if (option == "gif")
      c.gif = value;
   else if (!read_seconds(value, option == "from" ? c.from : c.to)) {
      problem =
         "--" + option + " takes seconds of the game, such as 75 or 12.5, not '" + value + "'";
      return false;
   }
   // An empty name means "not given" in ReplayChoice, so "--replay=" would otherwise start an
   // ordinary game without a word.
   if ((option == "replay" || option == "gif") && value.empty()) {
      problem = "--" + option + " needs a file's name";
      return false;
   }
   return true;
}

// The options of the replays that need one another; "" when they are used as they go together.
static std::string replay_misuse()
{
   const ReplayChoice &c = replay_choice;
   // The first of these that was given is the one named in the message. --scale is not among them,
   // since it also sets the window's scale and is valid without a replay.
   const char *needs_replay = c.check          ? "--check"
                              : !c.gif.empty() ? "--gif"
                              : c.from >= 0    ? "--from"
                              : c.to >= 0      ? "--to"
                                               : nullptr;
   if (c.name.empty() && needs_replay)
      return std::string(needs_replay) + " needs --replay FILE";
   if (c.check && !c.gif.empty())
      return "--check and --gif do not go together";
   if ((c.from >= 0 || c.to >= 0) && c.gif.empty())
      return std::string(c.from >= 0 ? "--from" : "--to") + " needs --gif";
   // Equal times are refused as well: from 75 to 75 holds nothing to draw.
   if (c.from >= 0 && c.to >= 0 && c.from >= c.to)
      return "--from must come before --to";
   // 0 stands for auto, which is a fine scale for a window, so it can be refused only once --gif
   // is known to be there.
   if (!c.gif.empty() && c.gif_scale == 0)
      return "--scale with --gif takes a whole number from 1 to 8, not auto";
   return "";
}

// "--name VALUE", "--name=VALUE", or a switch "--name" alone.
static int read_option(int argc, const char *const *argv, int &i, FILE *err)
{
   const std::string arg = argv[i];
   const size_t equals = arg.find('=');
   // For "--from=12.5" the sign is at 6, so 4 characters from position 2 give "from". Only the
   // first sign divides, so "--key=left=a" keeps "left=a" as its value.
   const std::string option = arg.substr(2, equals == std::string::npos ? equals : equals - 2);
   const bool of_replays = is_replay_option(option);
   const std::string values = of_replays ? replay_option_values(option) : option_values(option);
   std::string value, problem;
   // Switches come first: "check" has no text for its values and would be reported as unknown by
   // the next test.
   if (is_switch(option) || option == "check") {
      if (equals != std::string::npos)
         return misused(err, "--" + option + " takes no value");
   } else if (values.empty()) {
      return misused(err, "unknown option '" + arg.substr(0, equals) + "'");
   } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
   } else if (i + 1 == argc) {
      return misused(err, "--" + option + " needs a value: " + values);
   } else {
      // The next argument is taken whatever it looks like, even with leading dashes. i is the
      // caller's loop counter, so moving it here keeps the value from being read again as an
      // option.
      value = argv[++i];
   }
   if (of_replays ? !choose_replay(option, value, problem)
                  : !choose_for_this_run(option, value, problem))
      return misused(err, problem);
   // Reached only after choose_for_this_run has accepted the value, so atoi does no checking of
   // its own.
   if (option == "scale")  // a GIF's size too; auto has none
      replay_choice.gif_scale = value == "auto" ? 0 : std::atoi(value.c_str());
   return PLAY_THE_GAME;
}

int read_command_line(int argc, const char *const *argv, FILE *out, FILE *err)
{
   forget_choices_for_this_run();
   replay_choice = ReplayChoice();
   for (int i = 1; i < argc; i++) {
      const std::string arg = argv[i];
      // Arguments count in order: a mistake before --help is reported instead, while anything
      // after it is never looked at.
      if (arg == "--help" || arg == "--version") {
         if (arg == "--help")
            std::fputs(usage().c_str(), out);
         else
            std::fprintf(out, "%s %s\n", GAME_NAME, GAME_VERSION);
         forget_choices_for_this_run();
         return DONE;
      }
      // rfind from position 0 can match only at the start, so this asks whether the argument
      // begins with "--". "-x" is then called an unknown option and "x" an unexpected argument.
      if (arg.rfind("--", 0) != 0)
         return misused(err,
                        (arg.rfind("-", 0) == 0 ? "unknown option '" : "unexpected argument '") +
                           arg + "'");
      if (read_option(argc, argv, i, err) == MISUSED)
         return MISUSED;
   }
   const std::string misuse = replay_misuse();
   if (!misuse.empty())
      return misused(err, misuse);
   return PLAY_THE_GAME;
}
