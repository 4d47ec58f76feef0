// Tests of the archive structure check: real `dat` archives in every layout, damaged at random and
// at exact places; whatever the check lets through must load through Allegro's own loader.
#include <allegro.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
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
   bool whole = archive_is_whole(path, password);
   packfile_password(NULL);
   return whole;
}

// --- Damage at random --------------------------------------------------------------------------

// Every cut is refused: the first 64 offsets (header and first object), seeded ones across the
// file and the last 16 bytes.
static void expect_every_cut_refused(const Bytes &archive, const char *password, int cases,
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
      bool whole = check("damaged.dat", password);
      EXPECT_FALSE(whole) << "cut at " << cut;
      if (whole)
         loads("damaged.dat", password);
   }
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
      ASSERT_TRUE(archive_is_whole(name.c_str(), PASSWORD));
      // The check leaves the password set for the load that follows it.
      DATAFILE *data = load_datafile(name.c_str());
      packfile_password(NULL);
      ASSERT_NE(data, nullptr);
      const int types[] = {DAT_BITMAP, DAT_PALETTE, DAT_FONT, DAT_FONT, DAT_DATA};
      for (int i = 0; i < 5; i++)
         EXPECT_EQ(data[i].type, types[i]) << "object " << i;
      EXPECT_EQ(((BITMAP *)data[0].dat)->w, 20);
      EXPECT_EQ(text_height((FONT *)data[2].dat), 7);
      EXPECT_EQ(text_length((FONT *)data[3].dat, "Reeds"), 5 * 5);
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

// --- Damage at exact places --------------------------------------------------------------------

// A small archive written field by field (big-endian, no password), remembering where the fields
// of interest stand so that a case can damage exactly one of them.
struct HandMade {
   Bytes bytes;
   std::map<std::string, size_t> at;

   void mark(const std::string &field) { at[field] = bytes.size(); }
   void byte(int v) { bytes.push_back(v & 255); }
   void word(int v) { byte(v >> 8), byte(v); }
   void dword(uint32_t v) { word(v >> 16), word(v & 0xFFFF); }
   void id(const char *four) { dword(DAT_ID(four[0], four[1], four[2], four[3])); }
   void chunk(const char *type, const HandMade &contents)
   {
      id(type);
      mark(std::string(type) + " sizes");
      dword(contents.bytes.size());
      dword(contents.bytes.size());
      for (auto &field : contents.at)
         at[field.first] = bytes.size() + field.second;
      bytes.insert(bytes.end(), contents.bytes.begin(), contents.bytes.end());
   }
};

static void set_dword(Bytes &bytes, size_t at, uint32_t v)
{
   for (int i = 0; i < 4; i++)
      bytes[at + i] = v >> (24 - 8 * i);
}

// LZSS as Allegro unpacks it: a flag byte before every eight tokens (bit set: one literal byte;
// clear: a copy of two bytes, window cell (12 bits) and length - 3 (4 bits)). Packs `plain` as
// literals, except that the three bytes from `copy_at` on are copied from window cell `cell`.
static Bytes pack_stream(const Bytes &plain, long copy_at = -1, int cell = 0)
{
   Bytes stream;
   size_t flags_at = 0;
   for (size_t i = 0, token = 0; i < plain.size(); token++) {
      if (token % 8 == 0) {
         flags_at = stream.size();
         stream.push_back(0);
      }
      if ((long)i == copy_at) {
         stream.push_back(cell & 255);
         stream.push_back((cell >> 4) & 0xF0);
         i += 3;
      } else {
         stream[flags_at] |= 1 << (token % 8);
         stream.push_back(plain[i++]);
      }
   }
   return stream;
}

// The same archive packed as a whole, as `dat -c2` writes it.
static Bytes packed_whole(const Bytes &plain_file, long copy_at = -1, int cell = 0)
{
   HandMade file;
   file.dword(F_PACK_MAGIC);
   Bytes stream = pack_stream(Bytes(plain_file.begin() + 4, plain_file.end()), copy_at, cell);
   file.bytes.insert(file.bytes.end(), stream.begin(), stream.end());
   return file.bytes;
}

// A bitmap, a palette, a mono font of two ranges and a raw object whose chunk holds `stored`
// (plain when `unpacked_size` is positive, else packed).
static HandMade hand_made_archive(const Bytes &stored, int unpacked_size)
{
   HandMade file;
   file.dword(F_NOPACK_MAGIC);
   file.mark("magic");
   file.dword(DAT_MAGIC);
   file.mark("count");
   file.dword(4);

   file.id("prop");
   file.id("NAME");
   file.mark("property size");
   file.dword(3);
   file.byte('P'), file.byte('I'), file.byte('C');
   HandMade bitmap;
   bitmap.mark("bitmap bits");
   bitmap.word(8);
   bitmap.mark("bitmap width");
   bitmap.word(3);
   bitmap.mark("bitmap height");
   bitmap.word(2);
   for (int i = 0; i < 6; i++)
      bitmap.byte(i);
   file.mark("bitmap type");
   file.chunk("BMP ", bitmap);

   HandMade palette;
   palette.mark("palette");
   for (int i = 0; i < PAL_SIZE; i++)
      palette.byte(i % 64), palette.byte(63 - i % 64), palette.byte(i / 4), palette.byte(0);
   file.chunk("PAL ", palette);

   HandMade font;
   font.mark("font format");
   font.word(0);
   font.word(2);
   font.mark("range flag");
   font.byte(1);
   font.dword(' ');
   font.mark("range end");
   font.dword('!');
   for (int glyph = 0; glyph < 2; glyph++) {
      font.mark("glyph width");
      font.word(3), font.word(2), font.byte(0xA0), font.byte(0x40);
   }
   // One column wide, so its data has the same size in either kind of range.
   font.mark("second range flag");
   font.byte(1);
   font.dword('A'), font.dword('A');
   font.word(1), font.word(2), font.byte(0x80), font.byte(0x80);
   file.chunk("FONT", font);

   file.id("DATA");
   file.mark("packed size");
   file.dword(stored.size());
   file.dword(unpacked_size);
   file.bytes.insert(file.bytes.end(), stored.begin(), stored.end());
   return file;
}

static Bytes some_data()
{
   Bytes data(40);
   for (size_t i = 0; i < data.size(); i++)
      data[i] = i * 5;
   return data;
}

static Bytes loaded_data_object(const char *path)
{
   DATAFILE *loaded = load_datafile(path);
   if (!loaded)
      return {};
   Bytes data((unsigned char *)loaded[3].dat, (unsigned char *)loaded[3].dat + loaded[3].size);
   unload_datafile(loaded);
   return data;
}

TEST(ArchiveCheckHandMade, PassesAndLoadsInEveryLayout)
{
   ScratchDir dir;
   Bytes data = some_data();
   const Bytes layouts[] = {
      hand_made_archive(data, data.size()).bytes,
      hand_made_archive(pack_stream(data), -(int)data.size()).bytes,
      packed_whole(hand_made_archive(data, data.size()).bytes),
   };
   for (const Bytes &layout : layouts) {
      write_file("whole.dat", layout, layout.size());
      ASSERT_TRUE(check("whole.dat", NULL));

      DATAFILE *loaded = load_datafile("whole.dat");
      ASSERT_NE(loaded, nullptr);
      EXPECT_EQ(((BITMAP *)loaded[0].dat)->h, 2);
      EXPECT_EQ(((RGB *)loaded[1].dat)[1].g, 62);
      EXPECT_EQ(text_length((FONT *)loaded[2].dat, " !A"), 3 + 3 + 1);
      unload_datafile(loaded);
      EXPECT_EQ(loaded_data_object("whole.dat"), data);
   }
}

TEST(ArchiveCheckHandMade, DamagedFieldsAreRefused)
{
   ScratchDir dir;
   Bytes data = some_data();
   const HandMade good = hand_made_archive(pack_stream(data), -(int)data.size());
   auto at = [&](const char *field) { return good.at.at(field); };
   // The bitmap with no pixels, its chunk cut to its header, so that only its size tells.
   auto empty_bitmap = [&](Bytes &b, const char *side) {
      b[at(side) + 1] = 0;
      const size_t pixels = at("bitmap height") + 2;
      b.erase(b.begin() + pixels, b.begin() + pixels + 6);
      set_dword(b, at("BMP  sizes"), 6), set_dword(b, at("BMP  sizes") + 4, 6);
   };
   struct Case {
      const char *damage;
      std::function<void(Bytes &)> apply;
   };
   const Case cases[] = {
      {"old datafile format", [&](Bytes &b) { set_dword(b, at("magic"), 0x616C6C2E); }},
      {"count one higher", [&](Bytes &b) { set_dword(b, at("count"), 5); }},
      {"count one lower", [&](Bytes &b) { set_dword(b, at("count"), 3); }},
      {"no objects", [&](Bytes &b) { set_dword(b, at("count"), 0); }},
      {"a byte after the last object", [&](Bytes &b) { b.push_back(0); }},
      {"property size negative", [&](Bytes &b) { set_dword(b, at("property size"), -1); }},
      {"property size past the end",
       [&](Bytes &b) { set_dword(b, at("property size"), 0x7FFFFFFF); }},
      {"end marker as object type", [&](Bytes &b) { set_dword(b, at("bitmap type"), DAT_END); }},
      {"unchecked object type", [&](Bytes &b) { set_dword(b, at("bitmap type"), DAT_SAMPLE); }},
      {"nested datafile", [&](Bytes &b) { set_dword(b, at("bitmap type"), DAT_FILE); }},
      {"plain chunk sizes differ", [&](Bytes &b) { set_dword(b, at("BMP  sizes"), 13); }},
      {"chunk larger than its object",
       [&](Bytes &b) {
          set_dword(b, at("BMP  sizes"), 13), set_dword(b, at("BMP  sizes") + 4, 13);
       }},
      {"bitmap of 16 bits", [&](Bytes &b) { b[at("bitmap bits") + 1] = 16; }},
      {"bitmap taller than its data", [&](Bytes &b) { b[at("bitmap height") + 1] = 3; }},
      {"bitmap of height 0", [&](Bytes &b) { b[at("bitmap height") + 1] = 0; }},
      {"bitmap of height 0 and no pixels", [&](Bytes &b) { empty_bitmap(b, "bitmap height"); }},
      {"bitmap of width 0 and no pixels", [&](Bytes &b) { empty_bitmap(b, "bitmap width"); }},
      {"palette colour above 63", [&](Bytes &b) { b[at("palette")] = 64; }},
      {"font of the old fixed format", [&](Bytes &b) { b[at("font format") + 1] = 8; }},
      {"unknown font range flag", [&](Bytes &b) { b[at("range flag")] = 8; }},
      {"mono and colour ranges in one font", [&](Bytes &b) { b[at("second range flag")] = 0; }},
      {"font range past its glyphs", [&](Bytes &b) { set_dword(b, at("range end"), '"'); }},
      {"font range ending before it starts", [&](Bytes &b) { set_dword(b, at("range end"), 31); }},
      {"glyph wider than its data", [&](Bytes &b) { b[at("glyph width") + 1] = 9; }},
      {"glyph of width 0", [&](Bytes &b) { b[at("glyph width") + 1] = 0; }},
      {"packed stream shorter than stated",
       [&](Bytes &b) { set_dword(b, at("packed size"), data.size() / 8 * 9 + 1); }},
   };
   for (const Case &c : cases) {
      Bytes damaged = good.bytes;
      c.apply(damaged);
      write_file("damaged.dat", damaged, damaged.size());
      EXPECT_FALSE(check("damaged.dat", NULL)) << c.damage;
   }
}

// Allegro's unpacker leaves the last 18 cells of its window unset until it writes them: a copy
// from them would give the loader other bytes than the check saw. Copies from the zeroed cells
// are what `dat` itself may write, and load the same every time.
TEST(ArchiveCheckHandMade, PackedCopyFromUnsetWindowIsRefused)
{
   ScratchDir dir;
   Bytes data = some_data();
   for (int cell : {4078, 4085, 4095}) {
      HandMade file = hand_made_archive(pack_stream(data, 0, cell), -(int)data.size());
      write_file("unset.dat", file.bytes, file.bytes.size());
      EXPECT_FALSE(check("unset.dat", NULL)) << "object copying from cell " << cell;
   }
   HandMade file = hand_made_archive(pack_stream(data, 0, 4077), -(int)data.size());
   write_file("zeroed.dat", file.bytes, file.bytes.size());
   ASSERT_TRUE(check("zeroed.dat", NULL));
   Bytes expected = data;
   expected[0] = expected[1] = expected[2] = 0;
   EXPECT_EQ(loaded_data_object("zeroed.dat"), expected);

   // Packed as a whole: three bytes of the first property's id (free to be anything), unpacked
   // at offset 12, are copied from a cell written only at offset 12 and from zeroed cells.
   Bytes plain = hand_made_archive(data, data.size()).bytes;
   Bytes unset = packed_whole(plain, 12, 4090);
   write_file("unset.dat", unset, unset.size());
   EXPECT_FALSE(check("unset.dat", NULL)) << "file copying from cell 4090";
   Bytes zeroed = packed_whole(plain, 12, 100);
   write_file("zeroed.dat", zeroed, zeroed.size());
   EXPECT_TRUE(check("zeroed.dat", NULL));
   EXPECT_EQ(loaded_data_object("zeroed.dat"), data);
}

// --- The game's own archives -------------------------------------------------------------------

TEST(ArchiveCheckGameArchives, SurviveCutsAndChangedBytes)
{
   const std::string built[] = {MIREFEN_BINARY_DIR "/data/gfx.dat",
                                MIREFEN_BINARY_DIR "/data/sfx.dat"};
   Bytes archives[2];
   for (int i = 0; i < 2; i++) {
      archives[i] = read_file(built[i]);
      if (archives[i].empty())
         GTEST_SKIP() << built[i] << " is not built";
   }
   ScratchDir dir;
   for (int i = 0; i < 2; i++) {
      SCOPED_TRACE(built[i]);
      write_file("whole.dat", archives[i], archives[i].size());
      ASSERT_TRUE(check("whole.dat", MIREFEN_ARCHIVE_PASSWORD));
      expect_every_cut_refused(archives[i], MIREFEN_ARCHIVE_PASSWORD, 150, 300 + i);
      Outcome outcome = change_bytes(archives[i], MIREFEN_ARCHIVE_PASSWORD, 150, 400 + i);
      EXPECT_GT(outcome.refused, 0);
   }
}
