// Tests of the archive structure check: real `dat` archives in every layout, damaged at random and
// at exact places; whatever the check lets through must load through Allegro's own loader.
#include <allegro.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include "scratch_dir.h"
#include "shell/archive_check.h"

typedef std::vector<unsigned char> Bytes;

static const char PASSWORD[] = "reeds_at_dusk";
static const char DAT_TOOL[] = "/usr/bin/dat";
static const int BLOB_SIZE = 600;

// Removes the old file first: rewriting a file in place makes some file systems flush it to disk.
static void write_file(const std::string &name, const Bytes &bytes, size_t length)
{
   std::remove(name.c_str());
   std::ofstream(name, std::ios::binary).write((const char *)bytes.data(), length);
}

static Bytes read_file(const std::string &name)
{
   std::ifstream in(name, std::ios::binary);
   return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads an archive the check accepted: a crash, a sanitizer report or a leak here is exactly
// what the check is there to prevent.
static bool loads(const char *path, const char *password)
{
   packfile_password(password);
   DATAFILE *data = load_datafile(path);
   packfile_password(NULL);
   if (data)
      unload_datafile(data);
   return data != nullptr;
}

static bool check(const char *path, const char *password)
{
   bool sound = archive_is_sound(path, password);
   packfile_password(NULL);
   return sound;
}

// --- Damage at random --------------------------------------------------------------------------

// Every cut is refused: the first 64 offsets (header and first object), seeded ones across the
// file and the last 16 bytes. Returns how many were tried.
static int expect_every_cut_refused(const Bytes &archive, const char *password, int cases,
                                    unsigned seed)
{
   std::mt19937 random(seed);
   std::vector<size_t> cuts;
   for (size_t n = 0; n < 64 && n < archive.size(); n++)
      cuts.push_back(n);
   for (size_t n = archive.size() > 16 ? archive.size() - 16 : 0; n < archive.size(); n++)
      cuts.push_back(n);
   while ((int)cuts.size() < cases)
      cuts.push_back(random() % archive.size());
   for (size_t cut : cuts) {
      write_file("damaged.dat", archive, cut);
      bool sound = check("damaged.dat", password);
      EXPECT_FALSE(sound) << "cut at " << cut;
      if (sound)
         loads("damaged.dat", password);
   }
   return (int)cuts.size();
}

struct Outcome {
   int refused = 0;
   int loaded = 0;
};

// Changes one to three seeded bytes per case; each damaged archive is refused or loads.
static Outcome change_bytes(const Bytes &archive, const char *password, int cases, unsigned seed)
{
   std::mt19937 random(seed);
   Outcome outcome;
   for (int i = 0; i < cases; i++) {
      Bytes damaged = archive;
      int changes = 1 + random() % 3;
      for (int c = 0; c < changes; c++)
         damaged[random() % damaged.size()] ^= 1 + random() % 255;
      write_file("damaged.dat", damaged, damaged.size());
      if (!check("damaged.dat", password)) {
         outcome.refused++;
         continue;
      }
      EXPECT_TRUE(loads("damaged.dat", password)) << "case " << i << " passed but did not load";
      outcome.loaded++;
   }
   return outcome;
}

// --- Archives built with the real `dat` tool ---------------------------------------------------

static void save_source_pictures()
{
   PALETTE pal;
   for (int i = 0; i < PAL_SIZE; i++) {
      pal[i].r = i / 4;
      pal[i].g = (i * 3 / 4) % 64;
      pal[i].b = 63 - i / 4;
      pal[i].filler = 0;
   }
   BITMAP *picture = create_bitmap(20, 10);
   for (int y = 0; y < 10; y++)
      for (int x = 0; x < 20; x++)
         putpixel(picture, x, y, (x * 7 + y) & 255);
   save_bitmap("picture.bmp", picture, pal);
   save_bitmap("palette.bmp", picture, pal);
   destroy_bitmap(picture);

   // Glyph sheets: the 95 printable characters in 5x7 cells framed by colour 255.
   for (int mono = 0; mono < 2; mono++) {
      BITMAP *sheet = create_bitmap(16 * 6 + 1, 6 * 8 + 1);
      clear_to_color(sheet, 255);
      for (int c = 0; c < 95; c++) {
         int x = (c % 16) * 6 + 1, y = (c / 16) * 8 + 1;
         rectfill(sheet, x, y, x + 4, y + 6, 0);
         for (int k = 0; k <= c % 7; k++)
            putpixel(sheet, x + k % 5, y + k, mono ? 1 : 3 + k);
      }
      save_bitmap(mono ? "mono.bmp" : "colour.bmp", sheet, pal);
      destroy_bitmap(sheet);
   }

   Bytes blob(BLOB_SIZE);
   std::mt19937 random(7);
   for (auto &b : blob)
      b = random() & 255;
   write_file("blob.bin", blob, blob.size());
}

// Adds the objects one by one, in order, as the game's archives are built.
static void build_with_dat(const std::string &archive, int compression)
{
   static const char *const objects[][2] = {
      {"BMP", "picture.bmp"}, {"PAL", "palette.bmp"}, {"FONT", "colour.bmp"},
      {"FONT", "mono.bmp"},   {"DATA", "blob.bin"},
   };
   for (auto &object : objects) {
      std::string command = std::string(DAT_TOOL) + " -c" + std::to_string(compression) +
                            " -n0 -bpp 8 -007 " + PASSWORD + " -t " + object[0] + " " + archive +
                            " -a " + object[1] + " > /dev/null";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
   }
}

class ArchiveCheck : public testing::Test {
protected:
   static void SetUpTestSuite()
   {
      dir = new ScratchDir;
      save_source_pictures();
      for (int compression = 0; compression < 3; compression++)
         build_with_dat(layout_file(compression), compression);
   }
   static void TearDownTestSuite()
   {
      delete dir;
      dir = nullptr;
   }
   // -c0 plain, -c1 each object packed, -c2 the whole file packed.
   static std::string layout_file(int compression)
   {
      return "built_c" + std::to_string(compression) + ".dat";
   }
   static ScratchDir *dir;
};

ScratchDir *ArchiveCheck::dir = nullptr;

TEST_F(ArchiveCheck, BuiltArchivesPassAndLoadInEveryLayout)
{
   for (int compression = 0; compression < 3; compression++) {
      SCOPED_TRACE(layout_file(compression));
      std::string name = layout_file(compression);
      ASSERT_TRUE(archive_is_sound(name.c_str(), PASSWORD));
      // The check leaves the password set for the load that follows it.
      DATAFILE *data = load_datafile(name.c_str());
      packfile_password(NULL);
      ASSERT_NE(data, nullptr);
      const int types[] = {DAT_BITMAP, DAT_PALETTE, DAT_FONT, DAT_FONT, DAT_DATA};
      for (int i = 0; i < 5; i++)
         EXPECT_EQ(data[i].type, types[i]) << "object " << i;
      EXPECT_EQ(((BITMAP *)data[0].dat)->w, 20);
      EXPECT_EQ(data[4].size, BLOB_SIZE);
      EXPECT_EQ(Bytes((unsigned char *)data[4].dat, (unsigned char *)data[4].dat + BLOB_SIZE),
                read_file("blob.bin"));
      unload_datafile(data);

      EXPECT_FALSE(check(name.c_str(), NULL));
      EXPECT_FALSE(check(name.c_str(), "reeds_at_dawn"));
   }
   EXPECT_FALSE(check("no_such_file.dat", PASSWORD));
}

TEST_F(ArchiveCheck, EveryCutIsRefused)
{
   for (int compression = 0; compression < 3; compression++) {
      SCOPED_TRACE(layout_file(compression));
      Bytes archive = read_file(layout_file(compression));
      expect_every_cut_refused(archive, PASSWORD, 300, 100 + compression);
   }
}

TEST_F(ArchiveCheck, ChangedBytesAreRefusedOrLoad)
{
   for (int compression = 0; compression < 3; compression++) {
      SCOPED_TRACE(layout_file(compression));
      Bytes archive = read_file(layout_file(compression));
      Outcome outcome = change_bytes(archive, PASSWORD, 300, 200 + compression);
      // Damage to names and pixels is harmless and passes; damage to the structure does not.
      EXPECT_GT(outcome.refused, 0);
      EXPECT_GT(outcome.loaded, 0);
   }
}
