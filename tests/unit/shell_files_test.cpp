// Tests of the files the shell keeps: the settings file, the log and screenshots.
#include <allegro.h>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#include "scratch_dir.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/files.h"
#include "shell/log.h"
#include "shell/settings.h"

typedef std::vector<unsigned char> Bytes;

static void write_file(const char *name, const Bytes &bytes)
{
   std::ofstream(name, std::ios::binary).write((const char *)bytes.data(), bytes.size());
}

static Bytes read_file(const char *name)
{
   std::ifstream in(name, std::ios::binary);
   return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

static void set_settings(int w, int s, int m, int h)
{
   windowed = w;
   sound_volume = s;
   music_volume = m;
   high_score = h;
}

TEST(Settings, SavedAsFourLittleEndianInts)
{
   ScratchDir dir;
   std::filesystem::create_directory("data");
   set_settings(0, 150, 0, 1234);
   save_settings();
   EXPECT_EQ(read_file("data/fh.dat"),
             (Bytes{0, 0, 0, 0, 150, 0, 0, 0, 0, 0, 0, 0, 0xD2, 0x04, 0, 0}));

   set_settings(1, 200, 100, 500);
   save_settings();
   EXPECT_EQ(read_file("data/fh.dat"),
             (Bytes{1, 0, 0, 0, 0xC8, 0, 0, 0, 0x64, 0, 0, 0, 0xF4, 0x01, 0, 0}));
}

TEST(Settings, LoadedFromFourLittleEndianInts)
{
   ScratchDir dir;
   std::filesystem::create_directory("data");
   write_file("data/fh.dat", {0, 0, 0, 0, 150, 0, 0, 0, 0, 0, 0, 0, 0xD2, 0x04, 0, 0});
   set_settings(1, 0, 0, 0);
   EXPECT_EQ(load_settings(), 1);
   EXPECT_EQ(windowed, 0);
   EXPECT_EQ(sound_volume, 150);
   EXPECT_EQ(music_volume, 0);
   EXPECT_EQ(high_score, 1234);

   write_file("data/fh.dat", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 7, 0, 0, 0, 0, 0, 0, 0});
   EXPECT_EQ(load_settings(), 1);
   EXPECT_EQ(windowed, -1);
   EXPECT_EQ(sound_volume, INT32_MIN);  // taken as it is: nothing clamps
}

// A file that opens but cannot be read (a folder in its place) is as good as missing: start-up
// must fall back to the defaults, not play on whatever the values held.
TEST(Settings, MissingOrUnreadableFileIsLoggedAndLeavesTheValues)
{
   for (bool folder : {false, true}) {
      SCOPED_TRACE(folder ? "a folder in its place" : "missing");
      ScratchDir dir;
      if (folder)
         std::filesystem::create_directories("data/fh.dat");
      set_settings(1, 0, 0, 0);
      EXPECT_EQ(load_settings(), 0);
      EXPECT_EQ(read_text("log.txt"), "    something wrong with game data\n");
      EXPECT_EQ(windowed, 1);
   }
}

// Any file of 0 to 64 bytes: each value takes the bytes the file has for it into its low-order
// bytes and keeps the rest of what it held; bytes past 16 are ignored.
TEST(Settings, AnyLengthAndContentLoadsWithoutHarm)
{
   ScratchDir dir;
   std::filesystem::create_directory("data");
   std::srand(7);
   const unsigned int before[4] = {0x11223344u, 0x55667788u, 0x99AABBCCu, 0xDDEEFF01u};
   for (int length = 0; length <= 64; length++) {
      Bytes bytes(length);
      for (auto &b : bytes)
         b = (unsigned char)(std::rand() & 0xFF);
      write_file("data/fh.dat", bytes);
      set_settings((int)before[0], (int)before[1], (int)before[2], (int)before[3]);
      ASSERT_EQ(load_settings(), 1);

      unsigned int expected[4];
      for (int v = 0; v < 4; v++) {
         expected[v] = before[v];
         for (int i = 0; i < 4 && 4 * v + i < length; i++) {
            expected[v] &= ~(0xFFu << (8 * i));
            expected[v] |= (unsigned int)bytes[4 * v + i] << (8 * i);
         }
      }
      const int got[4] = {windowed, sound_volume, music_volume, high_score};
      for (int v = 0; v < 4; v++)
         EXPECT_EQ((unsigned int)got[v], expected[v]) << "length " << length << " value " << v;
   }
}

TEST(Settings, LongFileShrinksToSixteenBytesOnSave)
{
   ScratchDir dir;
   std::filesystem::create_directory("data");
   Bytes bytes = {1, 0, 0, 0, 25, 0, 0, 0, 50, 0, 0, 0, 9, 0, 0, 0, 1, 2, 3, 4, 5};
   write_file("data/fh.dat", bytes);
   load_settings();
   save_settings();
   EXPECT_EQ(read_file("data/fh.dat"), Bytes(bytes.begin(), bytes.begin() + 16));
}

TEST(Settings, FirstStartDefaults)
{
   set_settings(0, 0, 0, 0);
   use_default_settings();
   EXPECT_EQ(windowed, 1);
   EXPECT_EQ(sound_volume, 200);
   EXPECT_EQ(music_volume, 100);
   EXPECT_EQ(high_score, 500);
}

// The settings file is replaced by a whole new one, never rewritten in place (a second name for
// the old file still holds the old bytes); a save that cannot be written whole (here: a full
// disk) keeps the good file it would replace and leaves nothing half-written behind.
TEST(Settings, SaveReplacesTheFileWholeOrNotAtAll)
{
   ScratchDir dir;
   std::filesystem::create_directory("data");
   const Bytes old = {1, 0, 0, 0, 200, 0, 0, 0, 100, 0, 0, 0, 0xF4, 0x01, 0, 0};
   write_file("data/fh.dat", old);
   std::filesystem::create_hard_link("data/fh.dat", "old_name");
   set_settings(0, 150, 0, 1234);
   save_settings();
   const Bytes good = {0, 0, 0, 0, 150, 0, 0, 0, 0, 0, 0, 0, 0xD2, 0x04, 0, 0};
   EXPECT_EQ(read_file("data/fh.dat"), good);
   EXPECT_EQ(read_file("old_name"), old);

   std::filesystem::create_symlink("/dev/full", "data/fh.dat.new");
   set_settings(1, 25, 50, 99999);
   save_settings();
   ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("data/fh.dat")));
   EXPECT_EQ(read_file("data/fh.dat"), good);
   EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("data/fh.dat.new")));
   EXPECT_EQ(std::filesystem::directory_iterator("data")->path().filename(), "fh.dat");
}

// The archives are read with their password, and only they: the settings file that is read and
// written around them stays plain bytes.
TEST(Settings, ArchivePasswordDoesNotReachTheSettingsFile)
{
   ScratchDir dir;
   std::filesystem::create_directory("data");
   for (const char *name : {"gfx.dat", "sfx.dat"})
      std::filesystem::create_symlink(std::string(MIREFEN_BINARY_DIR) + "/data/" + name,
                                      std::string("data/") + name);
   const Bytes plain = {0, 0, 0, 0, 150, 0, 0, 0, 0, 0, 0, 0, 0xD2, 0x04, 0, 0};
   write_file("data/fh.dat", plain);
   std::string problem;
   ASSERT_TRUE(load_archives(problem)) << problem;
   set_settings(1, 0, 0, 0);
   EXPECT_EQ(load_settings(), 1);
   EXPECT_EQ(high_score, 1234);
   save_settings();
   unload_datafile(gfx_data);
   unload_datafile(sfx_data);
   gfx_data = sfx_data = nullptr;
   EXPECT_EQ(read_file("data/fh.dat"), plain);
}

TEST(Settings, UnwritableFolderLosesTheSaveSilently)
{
   ScratchDir dir;  // no "data" folder at all
   save_settings();
   EXPECT_FALSE(std::filesystem::exists("data/fh.dat"));
   EXPECT_FALSE(std::filesystem::exists("log.txt"));

   std::filesystem::create_directory("data");
   std::filesystem::permissions("data", std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_exec);
   save_settings();  // root may still write here; either way nothing is reported
   EXPECT_FALSE(std::filesystem::exists("log.txt"));
   std::filesystem::permissions("data", std::filesystem::perms::owner_all);
}

TEST(Log, LinesAreAppendedAndTruncatedAtStart)
{
   ScratchDir dir;
   log_message("left over");
   truncate_log();
   EXPECT_EQ(read_text("log.txt"), "");
   log_message("%s v%s log file\n---", "Mirefen", "1.0");
   log_message("\nInit game:");
   log_message(" step %d", 1);
   log_message("    *** failed");
   EXPECT_EQ(read_text("log.txt"),
             "Mirefen v1.0 log file\n---\n\nInit game:\n step 1\n    *** failed\n");
}

class Screenshot : public testing::Test {
protected:
   ScratchDir dir;
   BITMAP *picture = create_bitmap(320, 240);
   PALETTE pal;

   void SetUp() override
   {
      screenshot_number = 0;
      for (int i = 0; i < 256; i++) {
         pal[i].r = i % 64;
         pal[i].g = (i * 7) % 64;
         pal[i].b = 63 - i % 64;
      }
      set_palette(pal);
      for (int y = 0; y < 240; y++)
         for (int x = 0; x < 320; x++)
            putpixel(picture, x, y, (x * 3 + y) & 0xFF);
   }
   void TearDown() override { destroy_bitmap(picture); }
};

TEST_F(Screenshot, IsA320x240EightBitBmpWithThePaletteInEffect)
{
   take_screenshot(picture);
   PALETTE loaded;
   BITMAP *shot = load_bmp("mirefen_000.bmp", loaded);
   ASSERT_NE(shot, nullptr);
   EXPECT_EQ(bitmap_color_depth(shot), 8);
   EXPECT_EQ(shot->w, 320);
   EXPECT_EQ(shot->h, 240);
   int differing = 0;
   for (int y = 0; y < 240; y++)
      for (int x = 0; x < 320; x++)
         differing += getpixel(shot, x, y) != getpixel(picture, x, y);
   EXPECT_EQ(differing, 0);
   for (int i = 0; i < 256; i++) {
      EXPECT_EQ(loaded[i].r, pal[i].r);
      EXPECT_EQ(loaded[i].b, pal[i].b);
   }
   destroy_bitmap(shot);
}

TEST_F(Screenshot, SkipsExistingFilesAndNeverOverwrites)
{
   for (int n = 0; n <= 4; n++)
      write_file(("mirefen_00" + std::to_string(n) + ".bmp").c_str(), {'x'});
   write_file("mirefen_006.bmp", {'y'});
   take_screenshot(picture);
   EXPECT_TRUE(std::filesystem::exists("mirefen_005.bmp"));
   EXPECT_EQ(read_file("mirefen_004.bmp"), Bytes{'x'});
   take_screenshot(picture);  // tries 006 first, which exists
   EXPECT_EQ(read_file("mirefen_006.bmp"), Bytes{'y'});
   EXPECT_TRUE(std::filesystem::exists("mirefen_007.bmp"));
}

TEST_F(Screenshot, StopsAfter998)
{
   screenshot_number = 997;
   take_screenshot(picture);
   take_screenshot(picture);
   take_screenshot(picture);  // 999 is never used
   EXPECT_TRUE(std::filesystem::exists("mirefen_997.bmp"));
   EXPECT_TRUE(std::filesystem::exists("mirefen_998.bmp"));
   EXPECT_FALSE(std::filesystem::exists("mirefen_999.bmp"));
   std::filesystem::remove("mirefen_000.bmp");
   take_screenshot(picture);  // the counter never comes back for the rest of the run
   EXPECT_FALSE(std::filesystem::exists("mirefen_000.bmp"));
}

// The XDG base-directory rules: XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
TEST(UserFolder, ChosenByTheXdgRules)
{
   struct Case {
      const char *xdg, *home, *folder;
   } cases[] = {
      {"/data/xdg", "/home/ann", "/data/xdg/mirefen"},
      {nullptr, "/home/ann", "/home/ann/.local/share/mirefen"},
      {"", "/home/ann", "/home/ann/.local/share/mirefen"},
      {"relative/xdg", "/home/ann", "/home/ann/.local/share/mirefen"},
      {"~/xdg", "/home/ann", "/home/ann/.local/share/mirefen"},
      {"/data/xdg", nullptr, "/data/xdg/mirefen"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
      {"relative", "home/ann", ""},
   };
   for (const Case &c : cases)
      EXPECT_EQ(user_folder_from(c.xdg, c.home), c.folder)
         << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
}

// The preferences' folder by the same rules: XDG_CONFIG_HOME when absolute, else ~/.config.
TEST(UserFolder, PreferencesFolderChosenByTheXdgRules)
{
   EXPECT_EQ(config_folder_from("/conf", "/home/ann"), "/conf/mirefen");
   EXPECT_EQ(config_folder_from("relative", "/home/ann"), "/home/ann/.config/mirefen");
   EXPECT_EQ(config_folder_from(nullptr, "/home/ann"), "/home/ann/.config/mirefen");
   EXPECT_EQ(config_folder_from(nullptr, nullptr), "");
}

// Every missing folder on the way is made, private to the user; a file in the way or a place
// where nothing may be made is said plainly.
TEST(UserFolder, MadeWithTheFoldersAboveIt)
{
   ScratchDir dir;
   const std::string base = dir.path().string();
   std::string problem;
   ASSERT_TRUE(make_user_folder(base + "/a/b/mirefen", problem)) << problem;
   struct stat st;
   ASSERT_EQ(stat((base + "/a/b/mirefen").c_str(), &st), 0);
   EXPECT_TRUE(S_ISDIR(st.st_mode));
   EXPECT_EQ(st.st_mode & 0777, 0700u);
   EXPECT_TRUE(make_user_folder(base + "/a/b/mirefen", problem)) << "an existing folder is used";

   write_file("file", {'x'});
   EXPECT_FALSE(make_user_folder(base + "/file", problem));
   EXPECT_EQ(problem, base + "/file is not a folder.");
   EXPECT_FALSE(make_user_folder(base + "/file/mirefen", problem));
   EXPECT_EQ(problem, base + "/file is not a folder.");

   // Nothing may be made in /sys, not even by root; the reason is the system's own.
   ASSERT_NE(mkdir("/sys/mirefen-test", 0700), 0);
   const std::string reason = std::strerror(errno);
   EXPECT_FALSE(make_user_folder("/sys/mirefen-test", problem));
   EXPECT_EQ(problem, "Cannot make the folder /sys/mirefen-test: " + reason + ".");
}

// In the build tree the game keeps to its working folder.
TEST(UserFolder, BuildTreeWorksInTheWorkingFolder)
{
   std::string problem;
   ASSERT_TRUE(settle_file_places(problem));
   EXPECT_EQ(user_folder(), "");
   EXPECT_STREQ(log_file(), "log.txt");
   EXPECT_STREQ(settings_file(), "data/fh.dat");
   EXPECT_EQ(archive_file("gfx.dat"), "data/gfx.dat");
   EXPECT_EQ(own_file("mirefen_000.bmp"), "mirefen_000.bmp");
}
