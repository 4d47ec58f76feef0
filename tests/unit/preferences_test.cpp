// Tests of the preferences: mirefen.cfg read through the library's config reader, its bad lines
// logged and skipped, and the command line over it.
#include <allegro.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "scratch_dir.h"
#include "shell/command_line.h"
#include "shell/display.h"
#include "shell/input.h"
#include "shell/pad.h"
#include "shell/preferences.h"
#include "shell/state.h"

namespace {

// Every preference as a test sees it after loading.
struct Chosen {
   int scale, fullscreen, rest, cue, bars, pad_help, pad, dead_zone;
   std::vector<int> keys;
   bool operator==(const Chosen &o) const
   {
      return scale == o.scale && fullscreen == o.fullscreen && rest == o.rest && cue == o.cue &&
             bars == o.bars && pad_help == o.pad_help && pad == o.pad && dead_zone == o.dead_zone &&
             keys == o.keys;
   }
};

std::ostream &operator<<(std::ostream &out, const Chosen &c)
{
   out << "scale " << c.scale << " fullscreen " << c.fullscreen << " rest " << c.rest << " cue "
       << c.cue << " bars " << c.bars << " pad help " << c.pad_help << " pad " << c.pad
       << " dead zone " << c.dead_zone << " keys";
   for (int k : c.keys)
      out << " " << k;
   return out;
}

Chosen chosen()
{
   return {
      display_scale, desktop_fullscreen, rest_when_idle,
      danger_cue,    volume_bars,        pad_help,
      pads_wanted,   pad_dead_zone,      std::vector<int>(extra_key, extra_key + ACTION_COUNT)};
}

// The build tree's defaults: as the game was first made, with no extra keys.
const Chosen DEFAULTS = {DEFAULT_SCALE, 0, 0, 0, 0, 0, 0, 25, std::vector<int>(ACTION_COUNT, 0)};

Chosen with_keys(Chosen c, std::vector<std::pair<int, int>> keys)
{
   for (auto [action, scancode] : keys)
      c.keys[action] = scancode;
   return c;
}

class Preferences : public testing::Test {
protected:
   ScratchDir dir;

   void SetUp() override { forget_choices_for_this_run(); }
   void TearDown() override
   {
      forget_choices_for_this_run();
      load_preferences("no such file");  // the defaults again, for the tests that follow
   }

   static void write(const std::string &text)
   {
      std::ofstream("mirefen.cfg", std::ios::binary) << text;
   }

   // The options on the command line, then the file loaded under them.
   static Chosen load(std::vector<const char *> args = {})
   {
      args.insert(args.begin(), "mirefen");
      FILE *out = std::tmpfile(), *err = std::tmpfile();
      EXPECT_EQ(read_command_line(static_cast<int>(args.size()), args.data(), out, err),
                PLAY_THE_GAME);
      std::fclose(out);
      std::fclose(err);
      load_preferences("mirefen.cfg");
      return chosen();
   }

   static std::vector<std::string> skipped_lines()
   {
      std::vector<std::string> lines;
      std::istringstream log(read_text("log.txt"));
      for (std::string line; std::getline(log, line);)
         if (line.find("*** mirefen.cfg") != std::string::npos)
            lines.push_back(line);
      return lines;
   }
};

const char WHOLE_FILE[] = "# every preference\n"
                          "[display]\n"
                          "scale = 4\n"
                          "fullscreen = desktop\n"
                          "rest = yes\n"
                          "\n"
                          "[look]\n"
                          "danger_cue = yes\n"
                          "volume_gauge = bars\n"
                          "pad_help = yes\n"
                          "[pad]\n"
                          "enabled = yes\n"
                          "dead_zone = 40\n"
                          "[keys]\n"
                          "left = A\n"
                          "right = d\n"
                          "up = W\n"
                          "down = S\n"
                          "back = P\n"
                          "confirm = PAD_ENTER\n"
                          "screenshot = F12\n";

TEST_F(Preferences, NoFileLeavesTheDefaultsAndTheLogAsItWas)
{
   EXPECT_EQ(load(), DEFAULTS);
   EXPECT_EQ(read_text("log.txt"), "");
}

TEST_F(Preferences, EveryPreferenceIsReadFromTheFile)
{
   write(WHOLE_FILE);
   const Chosen expected =
      with_keys({4, 1, 1, 1, 1, 1, 1, 40, DEFAULTS.keys}, {{ACTION_LEFT, KEY_A},
                                                           {ACTION_RIGHT, KEY_D},
                                                           {ACTION_UP, KEY_W},
                                                           {ACTION_DOWN, KEY_S},
                                                           {ACTION_BACK, KEY_P},
                                                           {ACTION_CONFIRM, KEY_ENTER_PAD},
                                                           {ACTION_SCREENSHOT, KEY_F12}});
   EXPECT_EQ(load(), expected);
   EXPECT_EQ(read_text("log.txt"), "Preferences read from mirefen.cfg\n");
}

// Windows line ends, capitals in names and values, spaces around them: as the library reads them.
TEST_F(Preferences, TheLibrarysFormatIsReadAsItReadsIt)
{
   write("  [Display]  \r\n\tScale=AUTO\r\n[look]\r\n  Danger_Cue   =   On  \r\n");
   EXPECT_EQ(load(), (Chosen{AUTO_SCALE, 0, 0, 1, 0, 0, 0, 25, DEFAULTS.keys}));
   EXPECT_TRUE(skipped_lines().empty());
}

TEST_F(Preferences, TheCommandLineWinsOverTheFileForOneRun)
{
   write(WHOLE_FILE);
   const Chosen c = load({"--scale", "2", "--fullscreen=640x480", "--no-rest", "--no-danger-cue",
                          "--volume-gauge", "frogs", "--no-pad-help", "--no-pad", "--pad-dead-zone",
                          "5", "--key", "left=none", "--key", "up=A"});
   EXPECT_EQ(c.scale, 2);
   EXPECT_EQ(c.fullscreen, 0);
   EXPECT_EQ(c.rest, 0);
   EXPECT_EQ(c.cue, 0);
   EXPECT_EQ(c.bars, 0);
   EXPECT_EQ(c.pad_help, 0);
   EXPECT_EQ(c.pad, 0);
   EXPECT_EQ(c.dead_zone, 5);
   EXPECT_EQ(c.keys[ACTION_LEFT], 0);
   EXPECT_EQ(c.keys[ACTION_UP], KEY_A) << "A moves from the file's left to up";
   EXPECT_EQ(c.keys[ACTION_RIGHT], KEY_D);
}

// Each bad line is logged with its number and text and left out; the lines around it still count,
// but for one that sets the same name again.
TEST_F(Preferences, ABadLineIsLoggedAndSkippedAndTheRestLoads)
{
   const std::string LONG_LINE = "# " + std::string(199, 'x');
   const char *SET_TWICE = "display.rest is set already";
   struct Case {
      const char *line;
      const char *why;
      int rest;          // after the line below it, "rest = yes"
      const char *then;  // why that line was skipped, if it was
   } cases[] = {
      {"colour = green", "no setting is called display.colour", 1, nullptr},
      {"scale = 9", "display.scale takes a whole number from 1 to 8, or auto, not '9'", 1, nullptr},
      {"scale = 3 # three",
       "display.scale takes a whole number from 1 to 8, or auto, not '3 # three'", 1, nullptr},
      // set once, though not to a value it takes: a second line for it is one too many
      {"rest = maybe", "display.rest takes yes or no, not 'maybe'", 0, SET_TWICE},
      {"rest = no", nullptr, 0, SET_TWICE},
      {"fullscreen", "not a setting (name = value)", 1, nullptr},
      {"fullscreen = 640x480", "display.fullscreen is set already", 1, nullptr},
      {"[sound]", "no section is called [sound]", 0, nullptr},  // its lines are left out with it
      {"[display", "a section's name ends with ]", 1, nullptr},
      {LONG_LINE.c_str(), "longer than 200 characters", 1, nullptr},
      {"rest = \x01yes", "not text", 1, nullptr},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.line);
      write(std::string("[display]\nfullscreen = desktop\n") + c.line + "\nrest = yes\n");
      std::remove("log.txt");
      const Chosen loaded = load();
      EXPECT_EQ(loaded.fullscreen, 1);
      EXPECT_EQ(loaded.rest, c.rest);
      std::vector<std::string> expected;
      if (c.why)
         expected.push_back(std::string("line 3 skipped, ") + c.why);
      if (c.then)
         expected.push_back(std::string("line 4 skipped, ") + c.then);
      const std::vector<std::string> skipped = skipped_lines();
      ASSERT_EQ(skipped.size(), expected.size());
      for (size_t i = 0; i < skipped.size(); i++) {
         EXPECT_EQ(skipped[i].find("  *** mirefen.cfg line "), 0u) << skipped[i];
         EXPECT_NE(skipped[i].find(expected[i]), std::string::npos) << skipped[i];
      }
   }
}

// The limits of the file's checking, tried at their edges: a line of 200 characters is read, one
// of 201 is not (above); ten skipped lines are told one by one, and those after them counted.
TEST_F(Preferences, TheCheckingsLimitsAtTheirEdges)
{
   write("[display]\n# " + std::string(198, 'x') + "\nrest = yes\n");
   EXPECT_EQ(load().rest, 1);
   EXPECT_TRUE(skipped_lines().empty());

   for (int bad : {10, 11}) {
      std::string text = "[display]\n";
      for (int i = 0; i < bad; i++)
         text += "colour = green\n";
      write(text);
      std::remove("log.txt");
      load();
      const std::vector<std::string> skipped = skipped_lines();
      ASSERT_EQ(skipped.size(), bad > 10 ? 11u : 10u) << bad;
      EXPECT_NE(skipped[9].find("line 11 skipped"), std::string::npos) << skipped[9];
      if (bad > 10) {
         EXPECT_EQ(skipped[10], "  *** mirefen.cfg: 1 more lines skipped");
      }
   }
}

TEST_F(Preferences, AKeyMeansOneThing)
{
   write("[keys]\n"
         "left = A\n"
         "right = A\n"         // A is left's already
         "up = RIGHT\n"        // the game's own key for right
         "down = NOSUCHKEY\n"  // no such name
         "jump = J\n"          // no such action
         "confirm = ENTER\n"   // confirm's own key: works already, nothing to add
         "back = ESC\n");
   const Chosen c = load();
   EXPECT_EQ(c, with_keys(DEFAULTS, {{ACTION_LEFT, KEY_A}}));
   const std::vector<std::string> skipped = skipped_lines();
   ASSERT_EQ(skipped.size(), 4u);
   EXPECT_NE(skipped[0].find("line 3 skipped, A is already the key for left"), std::string::npos)
      << skipped[0];
   EXPECT_NE(skipped[1].find("line 4 skipped, RIGHT is already the key for right"),
             std::string::npos);
   EXPECT_NE(skipped[2].find("line 5 skipped, no key is called 'NOSUCHKEY'"), std::string::npos);
   EXPECT_NE(skipped[3].find("line 6 skipped, no action is called 'jump'"), std::string::npos);
}

// "none" is no key at all: every action without an extra key has it, and it never clashes.
// A name is set once, whether or not its first line was good.
TEST_F(Preferences, NoneIsNoKeyAndAnActionIsSetOnce)
{
   write("[keys]\n"
         "right = none\n"
         "back = none\n"
         "back = B\n"   // set twice
         "up = DOWN\n"  // down's own key
         "up = W\n"     // set twice, though the first was refused
         "left = A\n"
         "down = none\n");  // after an extra key of left's
   const Chosen c = load();
   EXPECT_EQ(c, with_keys(DEFAULTS, {{ACTION_LEFT, KEY_A}}));
   const std::vector<std::string> skipped = skipped_lines();
   ASSERT_EQ(skipped.size(), 3u);
   EXPECT_NE(skipped[0].find("line 4 skipped, keys.back is set already"), std::string::npos)
      << skipped[0];
   EXPECT_NE(skipped[1].find("line 5 skipped, DOWN is already the key for down"), std::string::npos)
      << skipped[1];
   EXPECT_NE(skipped[2].find("line 6 skipped, keys.up is set already"), std::string::npos)
      << skipped[2];
}

// A file that is not a regular file is never read, and never waited on: a FIFO with no writer
// would hold up the start for good. One that cannot be opened is told of with the reason.
TEST_F(Preferences, OnlyARegularFileIsRead)
{
   struct Case {
      const char *what;
      void (*make)();
      const char *why;
   } cases[] = {
      {"a FIFO", [] { ASSERT_EQ(mkfifo("mirefen.cfg", 0600), 0); }, "skipped, not a regular file"},
      {"a device that never ends", [] { ASSERT_EQ(symlink("/dev/zero", "mirefen.cfg"), 0); },
       "skipped, not a regular file"},
      {"a folder", [] { ASSERT_EQ(mkdir("mirefen.cfg", 0700), 0); }, "skipped, not a regular file"},
      {"a link to itself", [] { ASSERT_EQ(symlink("mirefen.cfg", "mirefen.cfg"), 0); },
       "skipped, cannot be read: Too many levels of symbolic links"},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      std::filesystem::remove_all("mirefen.cfg");
      std::remove("log.txt");
      c.make();
      alarm(10);  // a wait on the FIFO ends this test here, not at the suite's time limit
      EXPECT_EQ(load(), DEFAULTS);
      alarm(0);
      EXPECT_EQ(read_text("log.txt"), std::string("  *** mirefen.cfg ") + c.why + "\n");
   }
}

// Root reads a file of mode 000 all the same, so that case is played by another user.
TEST_F(Preferences, AFileThatCannotBeReadIsToldOfWithTheReason)
{
   write("[display]\nscale = 3\n");
   ASSERT_EQ(chmod("mirefen.cfg", 0), 0);
   ASSERT_EQ(chmod(".", 0777), 0);  // so that another user may write the log here
   const pid_t child = fork();
   ASSERT_GE(child, 0);
   if (child == 0) {
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
         _exit(2);
      load_preferences("mirefen.cfg");
      _exit(display_scale == DEFAULT_SCALE ? 0 : 1);
   }
   int status = 0;
   ASSERT_EQ(waitpid(child, &status, 0), child);
   EXPECT_EQ(status, 0) << "the defaults, not the file's scale";
   EXPECT_EQ(read_text("log.txt"),
             "  *** mirefen.cfg skipped, cannot be read: Permission denied\n");
}

// Files no one would write: each loads what it can, logs what it skipped, and never crashes.
TEST_F(Preferences, DamagedFilesLoadWhatTheyCan)
{
   std::string binary;
   for (int i = 0; i < 4096; i++)
      binary += static_cast<char>((i * 7919) & 0xFF);
   const std::string good = "[display]\nscale = 3\n";
   struct Case {
      const char *what;
      std::string text;
      int scale;
   } cases[] = {
      {"empty", "", DEFAULT_SCALE},
      {"binary", binary, DEFAULT_SCALE},
      {"huge", good + std::string(5 << 20, '#'), 3},
      {"a line that never ends", good + std::string(1 << 20, 'x'), 3},
      {"binary after good lines", good + binary, 3},
      {"no line end at the end", "[display]\nscale = 6", 6},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      write(c.text);
      std::remove("log.txt");
      EXPECT_EQ(load().scale, c.scale);
      const std::string log = read_text("log.txt");
      EXPECT_LT(log.size(), 2000u) << "a damaged file is told of briefly";
   }
}

// The README's table of preferences, row by row: each names a setting the file takes, whose value
// in the build tree's column is the build tree's default, and whose values in both columns are the
// defaults the usage gives for its command-line form in each layout. No preference is left out.
TEST_F(Preferences, TheReadmesTableIsWhatTheGameDoes)
{
   std::ifstream readme(std::string(MIREFEN_SOURCE_DIR) + "/README.md");
   const std::string build_usage = preferences_usage(false),
                     installed_usage = preferences_usage(true);
   auto cell = [](const std::string &text) {
      std::string plain;
      for (size_t i = 0; i < text.size(); i++)
         if (text[i] != '`' && !(text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '|'))
            plain += text[i];
      return plain.substr(plain.find_first_not_of(' '),
                          plain.find_last_not_of(' ') + 1 - plain.find_first_not_of(' '));
   };
   auto default_in = [](const std::string &usage, const std::string &form) {
      const size_t at = usage.find("  " + form + "\n");
      if (at == std::string::npos)
         return std::string("(no such option)");
      const size_t from = usage.find("(default ", at) + 9;
      return usage.substr(from, usage.find(')', from) - from);
   };
   int rows = 0;
   bool in_table = false;
   for (std::string line; std::getline(readme, line);) {
      if (line.rfind("| section | name |", 0) == 0)
         in_table = true;
      else if (in_table && line.rfind("| `", 0) != 0)
         in_table = line.rfind("|---", 0) == 0;
      if (!in_table || line.rfind("| `", 0) != 0 || line.rfind("| `keys`", 0) == 0)
         continue;
      std::vector<std::string> cells;
      for (size_t start = 1, end; (end = line.find(" |", start)) != std::string::npos;
           start = end + 2)
         cells.push_back(cell(line.substr(start, end - start)));
      ASSERT_EQ(cells.size(), 6u) << line;
      const std::string section = cells[0], name = cells[1], build = cells[3], installed = cells[4],
                        form = cells[5];
      SCOPED_TRACE(section + "." + name);
      rows++;
      EXPECT_EQ(default_in(build_usage, form), build);
      EXPECT_EQ(default_in(installed_usage, form), installed);
      for (const std::string &value : {build, installed}) {
         write("[" + section + "]\n" + name + " = " + value + "\n");
         std::remove("log.txt");
         const Chosen loaded = load();
         EXPECT_TRUE(skipped_lines().empty()) << value;
         if (value == build) {
            EXPECT_EQ(loaded, DEFAULTS) << "the build tree's default, " << value;
         }
      }
   }
   size_t forms = 0;
   for (size_t at = 0; (at = build_usage.find("\n  --", at)) != std::string::npos; at++)
      forms++;
   EXPECT_EQ(rows, static_cast<int>(forms + 1)) << "a preference the table leaves out";
}

}  // namespace
