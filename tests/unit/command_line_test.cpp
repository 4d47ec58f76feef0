// Tests of the command line and of the window scale that fits a desktop.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "scratch_dir.h"
#include "shell/command_line.h"
#include "shell/display.h"
#include "shell/input.h"
#include "shell/pad.h"
#include "shell/preferences.h"
#include "shell/state.h"

namespace {

// What one reading of the command line did: its outcome, what it printed, and what it chose once
// the preferences were loaded under it (no file: the defaults, then the choices).
struct Reading {
   // What read_command_line returned: PLAY_THE_GAME, DONE or MISUSED in the cases below.
   int outcome;
   std::string out, err;
   // left_key is the extra key bound to the left action, 0 when there is none.
   int scale, rest, fullscreen, cue, bars, left_key;
   int pad, dead_zone, pad_help;
};

// Takes the stream over: it is closed here, so the caller must not use f again. Closing a stream
// from tmpfile also deletes its file.
std::string contents(FILE *f)
{
   // The stream stands at its end after the writing, and C requires a repositioning between
   // writing to a stream and reading from it.
   std::rewind(f);
   std::string text;
   // c is an int so that EOF stays distinct from a byte of value 255.
   for (int c; (c = std::fgetc(f)) != EOF;)
      text += static_cast<char>(c);
   std::fclose(f);
   return text;
}

// The choices live in globals, so one call goes through the whole cycle: parse, load, copy the
// globals into a Reading, then put them back. The arguments come by value because the program's
// name is inserted in front.
Reading read(std::vector<const char *> args)
{
   ScratchDir dir;  // for a log, should anything be logged
   args.insert(args.begin(), "mirefen");
   FILE *out = std::tmpfile(), *err = std::tmpfile();
   const int outcome = read_command_line(static_cast<int>(args.size()), args.data(), out, err);
   // Loading a file that does not exist keeps the results independent of any preferences saved on
   // the machine.
   load_preferences("no such file");
   // The values must stand in the order of Reading's members. Nearly all are ints, so two swapped
   // ones would still compile and fail only in puzzling ways.
   Reading r{outcome,       contents(out),  contents(err),
             display_scale, rest_when_idle, desktop_fullscreen,
             danger_cue,    volume_bars,    extra_key[ACTION_LEFT],
             pads_wanted,   pad_dead_zone,  pad_help};
   // Forget first, then load: a load while the choices are still held would lay them over the
   // defaults again. Without this pair a case such as "--scale 8" would leak into the next one,
   // which expects DEFAULT_SCALE.
   forget_choices_for_this_run();
   load_preferences("no such file");
   return r;
}

bool starts_with(const std::string &text, const std::string &start)
{
   // compare cuts the length to what text holds, so a text shorter than start is simply unequal.
   return text.compare(0, start.size(), start) == 0;
}

TEST(CommandLine, OptionsChooseForThisRun)
{
   struct Case {
      std::vector<const char *> args;
      int scale, rest, fullscreen, cue, bars, left_key;
      // Rows that stop at left_key expect these values: pad off, dead zone 25, no pad help.
      int pad = 0, dead_zone = 25, pad_help = 0;
   } cases[] = {
      {{}, DEFAULT_SCALE, 0, 0, 0, 0, 0},
      {{"--scale", "1"}, 1, 0, 0, 0, 0, 0},
      {{"--scale", "8"}, 8, 0, 0, 0, 0, 0},
      {{"--scale=3"}, 3, 0, 0, 0, 0, 0},
      {{"--scale", "auto"}, AUTO_SCALE, 0, 0, 0, 0, 0},
      {{"--rest"}, DEFAULT_SCALE, 1, 0, 0, 0, 0},
      {{"--rest", "--no-rest"}, DEFAULT_SCALE, 0, 0, 0, 0, 0},
      {{"--scale", "auto", "--rest"}, AUTO_SCALE, 1, 0, 0, 0, 0},
      {{"--scale", "2", "--scale", "5"}, 5, 0, 0, 0, 0, 0},  // the last one counts
      {{"--fullscreen", "desktop"}, DEFAULT_SCALE, 0, 1, 0, 0, 0},
      {{"--fullscreen=desktop", "--fullscreen", "640x480"}, DEFAULT_SCALE, 0, 0, 0, 0, 0},
      {{"--danger-cue", "--volume-gauge", "bars"}, DEFAULT_SCALE, 0, 0, 1, 1, 0},
      {{"--danger-cue", "--no-danger-cue", "--volume-gauge", "frogs"},
       DEFAULT_SCALE,
       0,
       0,
       0,
       0,
       0},
      {{"--key", "left=a"}, DEFAULT_SCALE, 0, 0, 0, 0, KEY_A},
      {{"--key=left=PAD_4"}, DEFAULT_SCALE, 0, 0, 0, 0, KEY_4_PAD},
      {{"--key", "left=A", "--key", "left=none"}, DEFAULT_SCALE, 0, 0, 0, 0, 0},
      {{"--pad", "--pad-dead-zone", "5"}, DEFAULT_SCALE, 0, 0, 0, 0, 0, 1, 5},
      {{"--pad", "--no-pad", "--pad-dead-zone=90"}, DEFAULT_SCALE, 0, 0, 0, 0, 0, 0, 90},
      {{"--pad-help"}, DEFAULT_SCALE, 0, 0, 0, 0, 0, 0, 25, 1},
      {{"--pad-help", "--no-pad-help"}, DEFAULT_SCALE, 0, 0, 0, 0, 0, 0, 25, 0},
   };
   for (const Case &c : cases) {
      const Reading r = read(c.args);
      // The row without arguments has no args[0] to name it by.
      SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
      EXPECT_EQ(r.outcome, PLAY_THE_GAME);
      EXPECT_EQ(r.scale, c.scale);
      EXPECT_EQ(r.rest, c.rest);
      EXPECT_EQ(r.fullscreen, c.fullscreen);
      EXPECT_EQ(r.cue, c.cue);
      EXPECT_EQ(r.bars, c.bars);
      EXPECT_EQ(r.left_key, c.left_key);
      EXPECT_EQ(r.pad, c.pad);
      EXPECT_EQ(r.dead_zone, c.dead_zone);
      EXPECT_EQ(r.pad_help, c.pad_help);
      // Joined, so that a single check fails on output to either stream.
      EXPECT_EQ(r.out + r.err, "");
   }
}

TEST(CommandLine, HelpAndVersionPrintAndStop)
{
   // --rest comes first and is valid by itself, so the check of help.rest below shows that even
   // options read before --help are dropped.
   const Reading help = read({"--rest", "--help"});
   EXPECT_EQ(help.outcome, DONE);
   EXPECT_TRUE(starts_with(help.out, "Usage: mirefen [OPTION]...\n")) << help.out;
   for (const char *told : {"--scale N|auto", "--fullscreen desktop|640x480", "--no-rest",
                            "--key ACTION=KEY", "PAD_ENTER", "mirefen.cfg", "data/fh.dat"})
      EXPECT_NE(help.out.find(told), std::string::npos) << told;
   EXPECT_EQ(help.err, "");
   EXPECT_EQ(help.rest, 0) << "a stopped reading chooses nothing";

   const Reading version = read({"--version"});
   EXPECT_EQ(version.outcome, DONE);
   // The whole output is compared, so an extra line would fail here, unlike the help, which is
   // only sampled.
   EXPECT_EQ(version.out, "Mirefen 1.0\n");
}

// One line says what was wrong, the usage follows, and nothing is chosen.
TEST(CommandLine, MisuseSaysWhatWasWrongThenTheUsage)
{
   struct Case {
      std::vector<const char *> args;
      const char *line;
   } cases[] = {
      {{"--scale", "0"}, "mirefen: --scale takes a whole number from 1 to 8, or auto, not '0'"},
      {{"--scale", "9"}, "mirefen: --scale takes a whole number from 1 to 8, or auto, not '9'"},
      {{"--scale", "x"}, "mirefen: --scale takes a whole number from 1 to 8, or auto, not 'x'"},
      {{"--scale", "2x"}, "mirefen: --scale takes a whole number from 1 to 8, or auto, not '2x'"},
      {{"--scale", "-1"}, "mirefen: --scale takes a whole number from 1 to 8, or auto, not '-1'"},
      {{"--scale="}, "mirefen: --scale takes a whole number from 1 to 8, or auto, not ''"},
      {{"--rest", "--scale"},
       "mirefen: --scale needs a value: a whole number from 1 to 8, or auto"},
      {{"--fullscreen", "800x600"},
       "mirefen: --fullscreen takes desktop or 640x480, not '800x600'"},
      {{"--rest=yes"}, "mirefen: --rest takes no value"},
      {{"--pad-dead-zone", "4"},
       "mirefen: --pad-dead-zone takes a whole number from 5 to 90, not '4'"},
      {{"--pad-dead-zone", "91"},
       "mirefen: --pad-dead-zone takes a whole number from 5 to 90, not '91'"},
      {{"--volume-gauge", "dots"}, "mirefen: --volume-gauge takes bars or frogs, not 'dots'"},
      {{"--key", "jump=J"},
       "mirefen: --key takes ACTION=KEY, ACTION one of left, right, up, down, back, confirm, "
       "screenshot, not 'jump=J'"},
      {{"--key", "left=LSHIFT"}, "mirefen: --key: no key is called 'LSHIFT' (see --help)"},
      {{"--fly"}, "mirefen: unknown option '--fly'"},
      {{"--no-scale"}, "mirefen: unknown option '--no-scale'"},
      {{"-h"}, "mirefen: unknown option '-h'"},
      {{"level2"}, "mirefen: unexpected argument 'level2'"},
   };
   for (const Case &c : cases) {
      const Reading r = read(c.args);
      SCOPED_TRACE(c.line);
      EXPECT_EQ(r.outcome, MISUSED);
      EXPECT_EQ(r.out, "");
      // Everything before the first newline is the complaint, compared whole; what follows it must
      // be the usage. Were there no newline, npos + 1 would wrap to 0 and the next check would
      // look at the complaint itself, and fail.
      EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.line);
      EXPECT_TRUE(starts_with(r.err.substr(r.err.find('\n') + 1), "Usage: mirefen")) << r.err;
      EXPECT_EQ(r.scale, DEFAULT_SCALE);
      // The row "--rest", "--scale" gives this its point: --rest was valid, yet the missing value
      // after --scale cancels it too.
      EXPECT_EQ(r.rest, 0);
   }
}

// The largest whole scale that leaves room for a panel and a title bar (64 pixels across, 96
// down), at least 1, at most 8.
TEST(WindowScale, LargestThatFitsTheDesktop)
{
   // The picture is 320x240 at scale 1. For 1920x1080, (1920 - 64) / 320 gives 5 and (1080 - 96) /
   // 240 gives 4, so the height decides: 4. For 320x240 the division gives 0, raised to 1; for
   // 3840x2160 it gives 11 and 8.
   struct Case {
      int width, height, scale;
   } cases[] = {
      {1920, 1080, 4},
      {800, 600, 2},
      {1366, 768, 2},
      {1280, 1024, 3},
      {2560, 1440, 5},
      {3840, 2160, 8},
      {7680, 4320, 8},
      {640, 480, 1},
      {320, 240, 1},
      {1024, 768, 2},
      // Exact fits on either side, each beside a desktop one pixel short of it.
      {1920, 1056, 4},
      {1920, 1055, 3},
      {1664, 1440, 5},
      {1663, 1440, 4},
      {704, 576, 2},
      {703, 576, 1},
      {2624, 2016, 8},
      {2624, 2015, 7},
   };
   for (const Case &c : cases)
      EXPECT_EQ(scale_to_fit(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

}  // namespace
