// Tests of the files the shell keeps: the settings file, the log and screenshots.
#include <allegro.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>
#include "scratch_dir.h"
#include "shell/display.h"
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

TEST(Settings, MissingFileIsLoggedAndLeavesTheValues)
{
   ScratchDir dir;
   set_settings(1, 0, 0, 0);
   EXPECT_EQ(load_settings(), 0);
   EXPECT_EQ(read_text("log.txt"), "    something wrong with game data\n");
   EXPECT_EQ(windowed, 1);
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
