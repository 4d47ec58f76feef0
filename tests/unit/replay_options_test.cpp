// Tests of the replays' options: --replay with --check or --gif and its stretch and scale, what
// goes together and what does not, and recording as a preference of its own.
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include "scratch_dir.h"
#include "shell/command_line.h"
#include "shell/preferences.h"
#include "shell/replay.h"

namespace {

// What one command line left behind, copied out of the shell's globals so that a test can still
// compare it after read() has put those back.
struct Read {
   int outcome;
   std::string err;
   ReplayChoice choice;
   int record;
};

// Parses the options first and loads the preferences second, so a file is read under choices
// already made. The default file name stands for no file at all, which leaves the defaults.
Read read(std::vector<const char *> args, const char *preferences = "no such file")
{
   // The parser gets an argv, whose first entry is the program's name; the tests list only what
   // follows it.
   args.insert(args.begin(), "mirefen");
   FILE *out = std::tmpfile(), *err = std::tmpfile();
   const int outcome = read_command_line(static_cast<int>(args.size()), args.data(), out, err);
   load_preferences(preferences);
   // The parser's messages left the position at the end of the stream, so without this the loop
   // below would read nothing.
   std::rewind(err);
   std::string text;
   for (int c; (c = std::fgetc(err)) != EOF;)
      text += static_cast<char>(c);
   std::fclose(out);
   std::fclose(err);
   // Only the first line of the messages is kept; with no line end, find gives npos and substr
   // takes the whole text, so silence stays "". The globals must be copied here, before the next
   // two lines reset them.
   const Read r{outcome, text.substr(0, text.find('\n')), replay_choice, record_replays};
   // Forgotten before the load, since choices from the command line win over what a load brings;
   // the next call then starts from the defaults.
   forget_choices_for_this_run();
   load_preferences("no such file");
   return r;
}

TEST(ReplayOptions, ChooseWhatIsDoneWithAReplay)
{
   ScratchDir dir;
   const struct {
      std::vector<const char *> args;
      std::string name, gif;
      bool check;
      // -1 is what an end of the stretch holds when its option is not given: "--to 0.5" alone
      // leaves from at -1.
      double from, to;
      int scale;
   } cases[] = {
      {{}, "", "", false, -1, -1, 1},
      {{"--replay", "game.mfr"}, "game.mfr", "", false, -1, -1, 1},
      {{"--replay=best", "--check"}, "best", "", true, -1, -1, 1},
      {{"--replay", "last", "--gif", "o.gif", "--from", "12.5", "--to=20"},
       "last",
       "o.gif",
       false,
       12.5,
       20,
       1},
      {{"--scale", "3", "--replay", "a", "--gif", "o.gif", "--to", "0.5"},
       "a",
       "o.gif",
       false,
       -1,
       0.5,
       3},
   };
   for (const auto &c : cases) {
      const Read r = read(c.args);
      // The first case has no arguments, so args[0] would be out of bounds there.
      SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
      EXPECT_EQ(r.outcome, PLAY_THE_GAME);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.choice.name, c.name);
      EXPECT_EQ(r.choice.gif, c.gif);
      EXPECT_EQ(r.choice.check, c.check);
      // Exact comparison is sound here, as -1, 0.5, 12.5 and 20 all have exact binary forms.
      EXPECT_EQ(r.choice.from, c.from);
      EXPECT_EQ(r.choice.to, c.to);
      EXPECT_EQ(r.choice.gif_scale, c.scale);
   }
}

TEST(ReplayOptions, WhatDoesNotGoTogetherIsSaidAndNothingIsChosen)
{
   ScratchDir dir;
   const struct {
      std::vector<const char *> args;
      const char *line;
   } cases[] = {
      {{"--check"}, "mirefen: --check needs --replay FILE"},
      {{"--gif", "a.gif"}, "mirefen: --gif needs --replay FILE"},
      {{"--to", "3"}, "mirefen: --to needs --replay FILE"},
      {{"--replay", "x", "--check", "--gif", "y"}, "mirefen: --check and --gif do not go together"},
      {{"--replay", "x", "--from", "3"}, "mirefen: --from needs --gif"},
      {{"--replay", "x", "--gif", "y", "--from", "5", "--to", "5"},
       "mirefen: --from must come before --to"},
      {{"--replay", "x", "--gif", "y", "--from", "1e3"},
       "mirefen: --from takes seconds of the game, such as 75 or 12.5, not '1e3'"},
      {{"--replay", "x", "--gif", "y", "--to", "-2"},
       "mirefen: --to takes seconds of the game, such as 75 or 12.5, not '-2'"},
      {{"--replay", "x", "--gif", "y", "--scale", "auto"},
       "mirefen: --scale with --gif takes a whole number from 1 to 8, not auto"},
      {{"--replay"}, "mirefen: --replay needs a value: a replay file, best or last"},
      {{"--replay="}, "mirefen: --replay needs a file's name"},
      {{"--check=yes", "--replay", "x"}, "mirefen: --check takes no value"},
   };
   for (const auto &c : cases) {
      const Read r = read(c.args);
      EXPECT_EQ(r.outcome, MISUSED) << c.line;
      EXPECT_EQ(r.err, c.line);
      // Holds even where "--replay x" was itself well formed: a refused command line leaves no
      // half-made choice.
      EXPECT_EQ(r.choice.name, "") << c.line;
   }
}

// Off in the build tree, whose files stay as they always were; the file and the command line
// choose as for every preference.
TEST(ReplayOptions, RecordingIsAPreference)
{
   ScratchDir dir;
   std::ofstream("on.cfg") << "[replays]\nrecord = yes\n";
   EXPECT_EQ(read({}).record, 0);
   EXPECT_EQ(read({"--record"}).record, 1);
   EXPECT_EQ(read({}, "on.cfg").record, 1);
   // The file says yes and the option no, so 0 shows the option winning.
   EXPECT_EQ(read({"--no-record"}, "on.cfg").record, 0);
}

}  // namespace
