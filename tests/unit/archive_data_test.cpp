// archive_data_test.cpp -- the built archives against their manifests, the catalogue check itself,
// the fonts against the texts the game prints, and the packing script refusing bad sources.
#include <allegro.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include "catalogue_rules.h"
#include "gfx_data.h"
#include "sfx_data.h"
#include "ogg_fixture.h"
#include "scratch_dir.h"

// Checks the asset pipeline from both ends: it loads the archives the build produced, and it runs
// the packing script on small sources made for the purpose. The first group reads each manifest
// and compares its entries with the objects of the loaded archive. The second feeds the checker an
// in-memory archive with one fault at a time and looks at the wording of the complaint. The font
// tests measure texts in pixels against the screen positions they are printed at. The packing
// tests work through relative file names, so each starts with a scratch folder and creates gfx/
// before any source is written.
static const std::string SOURCE_DIR = MIREFEN_SOURCE_DIR;
static const std::string BINARY_DIR = MIREFEN_BINARY_DIR;

// Allegro keeps one packfile password for the whole process, so it is set just before the load and
// cleared straight after, whether or not the load worked. Returns null when the archive cannot be
// loaded; otherwise the caller must unload it.
static DATAFILE *load_archive(const std::string &name, const char *password)
{
   packfile_password(password);
   DATAFILE *data = load_datafile((BINARY_DIR + "/data/" + name + ".dat").c_str());
   packfile_password(nullptr);
   return data;
}

// A read error is recorded as a failure but does not stop the test: the caller still gets whatever
// catalogue came back.
static std::vector<CatalogueEntry> manifest(const std::string &name)
{
   std::string error;
   std::vector<CatalogueEntry> catalogue =
      read_catalogue(SOURCE_DIR + "/data/" + name + ".manifest", &error);
   EXPECT_EQ(error, "");
   return catalogue;
}

// Counts up to the DAT_END terminator, which is not included. The array must not be null, which is
// why callers assert the load first.
static size_t object_count(const DATAFILE *data)
{
   size_t n = 0;
   while (data[n].type != DAT_END)
      n++;
   return n;
}

// An empty list gives an empty string, so comparing the result with "" both tests for no problems
// and prints all of them when there are some.
static std::string joined(const std::vector<std::string> &lines)
{
   std::string text;
   for (const std::string &line : lines)
      text += line + "\n";
   return text;
}

// --- The built archives ------------------------------------------------------------------------

TEST(BuiltArchives, LoadWithThePasswordOnly)
{
   for (const char *name : {"gfx", "sfx"}) {
      DATAFILE *data = load_archive(name, MIREFEN_ARCHIVE_PASSWORD);
      // The assertion leaves the test at once, since counting the objects of a null archive would
      // crash.
      ASSERT_NE(data, nullptr) << name;
      EXPECT_EQ(object_count(data), manifest(name).size()) << name;
      unload_datafile(data);
      EXPECT_EQ(load_archive(name, nullptr), nullptr) << name << " loaded without a password";
      EXPECT_EQ(load_archive(name, "not the password"), nullptr)
         << name << " loaded with a wrong one";
   }
}

// Kinds, sizes, layouts, all glyphs of the fonts, and fourteen sounds that libvorbisfile decodes.
TEST(BuiltArchives, HoldWhatTheirManifestsDemand)
{
   for (const char *name : {"gfx", "sfx"}) {
      DATAFILE *data = load_archive(name, MIREFEN_ARCHIVE_PASSWORD);
      ASSERT_NE(data, nullptr) << name;
      EXPECT_EQ(joined(check_archive(data, manifest(name))), "") << name;
      unload_datafile(data);
   }
   // The fixed number catches a sound dropped from the manifest and the archive together, which
   // the comparison of the two would accept.
   EXPECT_EQ(manifest("sfx").size(), 14u);
}

// The code names objects through headers written from the manifests, so every object must sit in
// its archive where its manifest line puts it, under that line's name; the counts are the sizes.
TEST(BuiltArchives, HoldEveryObjectWhereTheIndexHeadersSay)
{
   // Pairs the header constants with names spelled out by hand, so a shift at either end of the
   // index range shows even if header and manifest agree with each other.
   const struct {
      const char *archive;
      size_t count;
      int first, last;
      const char *first_name, *last_name;
   } archives[] = {{"gfx", GFX_COUNT, GFX_GAME_PAL, GFX_TILES, "GAME_PAL", "TILES"},
                   {"sfx", SFX_COUNT, SFX_MUSIC_GAME, SFX_MARKED, "MUSIC_GAME", "MARKED"}};
   for (const auto &a : archives) {
      DATAFILE *data = load_archive(a.archive, MIREFEN_ARCHIVE_PASSWORD);
      ASSERT_NE(data, nullptr) << a.archive;
      EXPECT_EQ(object_count(data), a.count) << a.archive;
      EXPECT_STREQ(get_datafile_property(&data[a.first], DAT_NAME), a.first_name);
      EXPECT_STREQ(get_datafile_property(&data[a.last], DAT_NAME), a.last_name);
      // The manifest's own index picks the object, so two swapped objects fail here although the
      // count and both ends are right.
      for (const CatalogueEntry &e : manifest(a.archive))
         EXPECT_EQ(get_datafile_property(&data[e.index], DAT_NAME), e.name) << a.archive;
      unload_datafile(data);
   }
}

// --- The check finds what is wrong ---------------------------------------------------------------

// A small archive in memory, one object of every layout, all correct until a case spoils one.
class FakeArchive {
public:
   // The objects are filled in the body, not in the initialiser list, because objects_ is declared
   // before ogg_ and bitmaps_, which they need already constructed. SHEET is 352 wide against a
   // minimum of 256, while PANEL sits exactly on its maximum of 120x240, so the limit itself must
   // be accepted.
   FakeArchive()
      : catalogue_{{0, "PAL_A", "PAL", "a.bmp", "256"},
                   {1, "WHOLE", "BMP", "b.bmp", "320x240"},
                   {2, "SHEET", "BMP", "c.bmp", ">=256x32"},
                   {3, "PANEL", "BMP", "d.bmp", "<=120x240"},
                   {4, "TEXT", "FONT", "e.bmp", "mono"},
                   {5, "SOUND", "DATA", "f.ogg", "ogg"}},
        ogg_(make_ogg(1, 22050, 4000))
   {
      objects_ = {object(DAT_PALETTE, palette_, sizeof(PALETTE)),
                  object(DAT_BITMAP, keep(create_bitmap_ex(8, 320, 240)), 0),
                  object(DAT_BITMAP, keep(create_bitmap_ex(8, 352, 32)), 0),
                  object(DAT_BITMAP, keep(create_bitmap_ex(8, 120, 240)), 0),
                  object(DAT_FONT, font, 0),
                  object(DAT_DATA, ogg_.data(), long(ogg_.size())),
                  object(DAT_END, nullptr, 0)};
   }
   // Frees what went through keep() and nothing else: the palette and sound bytes are members, and
   // the default font belongs to Allegro.
   ~FakeArchive()
   {
      for (BITMAP *bmp : bitmaps_)
         destroy_bitmap(bmp);
      for (FONT *f : fonts_)
         destroy_font(f);
   }
   // Takes ownership and hands the pointer back, so a case can replace an object's dat in one
   // expression. The bitmap it replaces stays on the list and is still freed.
   BITMAP *keep(BITMAP *bmp)
   {
      bitmaps_.push_back(bmp);
      return bmp;
   }
   FONT *keep(FONT *f)
   {
      fonts_.push_back(f);
      return f;
   }
   // Bytes that do not begin with the "OggS" mark an Ogg stream must start with.
   unsigned char *noise() { return noise_; }
   std::vector<std::string> problems() { return check_archive(objects_.data(), catalogue_); }

   std::vector<CatalogueEntry> catalogue_;
   std::vector<DATAFILE> objects_;

private:
   // Has no property list, so these objects carry no names of their own; the names in the expected
   // messages can come only from the catalogue.
   static DATAFILE object(int type, void *dat, long size)
   {
      return DATAFILE{dat, type, size, nullptr};
   }

   // A palette is 256 entries of 4 bytes, 1024 in all; the short palette case sets the size to
   // 512, which makes 128 entries.
   PALETTE palette_ = {};
   Bytes ogg_;
   unsigned char noise_[300] = {1, 2, 3};
   std::vector<BITMAP *> bitmaps_;
   std::vector<FONT *> fonts_;
};

TEST(CatalogueRules, AcceptsAnArchiveThatHoldsEverything)
{
   FakeArchive archive;
   EXPECT_EQ(joined(archive.problems()), "");
}

TEST(CatalogueRules, NamesTheObjectAndWhatIsWrong)
{
   struct Case {
      const char *what;
      std::function<void(FakeArchive &)> spoil;
      const char *expected;
   };
   // Each case breaks one rule and leaves the others satisfied. Turning object 5 into DAT_END, for
   // example, moves the terminator forward, so objects 0 to 4 remain and the message counts 5.
   const std::vector<Case> cases = {
      {"too few objects", [](FakeArchive &a) { a.objects_[5].type = DAT_END; },
       "object 5 SOUND (f.ogg): missing, the archive holds only 5 objects"},
      {"another kind", [](FakeArchive &a) { a.objects_[0].type = DAT_DATA; },
       "object 0 PAL_A (a.bmp): is a DATA object, must be PAL"},
      {"short palette", [](FakeArchive &a) { a.objects_[0].size = 512; },
       "object 0 PAL_A (a.bmp): palette has 128 entries, must have 256"},
      {"exact size",
       [](FakeArchive &a) { a.objects_[1].dat = a.keep(create_bitmap_ex(8, 320, 200)); },
       "object 1 WHOLE (b.bmp): bitmap is 320x200, must be 320x240"},
      {"minimum size",
       [](FakeArchive &a) { a.objects_[2].dat = a.keep(create_bitmap_ex(8, 352, 24)); },
       "object 2 SHEET (c.bmp): bitmap is 352x24, must be at least 256x32"},
      {"maximum size",
       [](FakeArchive &a) { a.objects_[3].dat = a.keep(create_bitmap_ex(8, 121, 240)); },
       "object 3 PANEL (d.bmp): bitmap is 121x240, must be at most 120x240"},
      {"colour depth",
       [](FakeArchive &a) { a.objects_[1].dat = a.keep(create_bitmap_ex(16, 320, 240)); },
       "object 1 WHOLE (b.bmp): is a 16-bit bitmap, must be 8-bit"},
      {"missing glyphs",
       [](FakeArchive &a) { a.objects_[4].dat = a.keep(extract_font_range(font, ' ', 'Z')); },
       "object 4 TEXT (e.bmp): font cannot draw \"[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\""},
      {"mono for colour", [](FakeArchive &a) { a.catalogue_[4].layout = "colour"; },
       "object 4 TEXT (e.bmp): is a mono font, must be a colour font"},
      {"not Ogg Vorbis",
       [](FakeArchive &a) {
          a.objects_[5].dat = a.noise();
          // The size has to change with the pointer, or the checker would be given the old sound's
          // length for a 300-byte buffer.
          a.objects_[5].size = 300;
       },
       "object 5 SOUND (f.ogg): is not playable Ogg Vorbis"},
      {"cut Ogg Vorbis", [](FakeArchive &a) { a.objects_[5].size = 200; },
       "object 5 SOUND (f.ogg): is not playable Ogg Vorbis"},
   };
   for (const Case &c : cases) {
      // A fresh archive for each case keeps one fault from carrying over into the next.
      FakeArchive archive;
      c.spoil(archive);
      std::vector<std::string> problems = archive.problems();
      // Exactly one problem: a fault must not set off further complaints about other objects. The
      // assertion also guards the access to the first element below.
      ASSERT_EQ(problems.size(), 1u) << c.what << ":\n" << joined(problems);
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix and lets the message go on after the expected text.
      EXPECT_EQ(problems[0].rfind(c.expected, 0), 0u) << c.what << ": " << problems[0];
   }
}

TEST(CatalogueRules, RefusesManifestsItCannotFollow)
{
   ScratchDir scratch;
   struct Case {
      const char *line;
      const char *expected;
   };
   // The lines break the order of indices, the layout syntax and the number of fields in turn. The
   // first also shows that the comment line written above it takes no index, as 0 is still
   // expected.
   const Case cases[] = {
      {"1 LATE BMP a.bmp any", "LATE has index 1, expected 0"},
      {"0 ODD BMP a.bmp 3x", "ODD has the unknown layout \"3x\" for a BMP"},
      {"0 SHORT BMP a.bmp", "cannot read the line"},
   };
   for (const Case &c : cases) {
      // The temporary stream is destroyed at the end of the statement, which closes the file
      // before it is read back.
      std::ofstream("bad.manifest") << "# a comment\n" << c.line << "\n";
      std::string error;
      EXPECT_TRUE(read_catalogue("bad.manifest", &error).empty()) << c.line;
      EXPECT_NE(error.find(c.expected), std::string::npos) << c.line << ": " << error;
   }
}

// --- Fonts: every text the game prints, and where it prints it
// ------------------------------------

TEST(GameFonts, DrawEveryTextTheGamePrintsWhereItGoes)
{
   DATAFILE *data = load_archive("gfx", MIREFEN_ARCHIVE_PASSWORD);
   ASSERT_NE(data, nullptr);
   // These pointers lead into the archive's own memory and are good only until it is unloaded at
   // the end.
   FONT *menu = (FONT *)data[GFX_FONT_MENU].dat, *small = (FONT *)data[GFX_FONT_SMALL].dat;
   FONT *text = (FONT *)data[GFX_FONT_TEXT].dat;
   for (FONT *f : {menu, small, text})
      EXPECT_EQ(missing_glyphs(f), "");

   // Menu rows start at x = 70, 20 rows apart; the volume figures begin at x = 118.
   EXPECT_LE(text_height(menu), 20);
   // Leaves a label at most 48 pixels, from 70 to 118.
   for (const char *label : {"SOUND:", "MUSIC:"})
      EXPECT_LE(70 + text_length(menu, label), 118) << label;
   EXPECT_LE(70 + text_length(menu, "FULLSCREEN"), 320);
   // The version at x = 304 of a 320-wide picture.
   EXPECT_LE(304 + text_length(small, "v1.0"), 320);
   // Lines centred on x = 160 fit the screen.
   for (const char *line :
        {"GAME PAUSED", "ESC TO QUIT - ANY KEY TO CONTINUE", "Thanks for playing",
         "Code and GFX by the Mirefen team", "Music and SFX by the Mirefen team"})
      EXPECT_LE(text_length(text, line), 320) << line;
   // HUD numbers end at x = 278 and 316; the panel's boxes begin at 244 and 283.
   EXPECT_LE(text_length(text, "999"), 278 - 244);
   // The longer numbers may spread from the first box's edge to x = 316, which is 72 pixels; the
   // three digits above have only 34.
   EXPECT_LE(text_length(text, "999999"), 316 - 244);
   EXPECT_LE(text_length(small, "9999999"), 316 - 244);
   unload_datafile(data);
}

// --- The packing script --------------------------------------------------------------------------

// Runs the packing script on a manifest in the working folder; returns its exit status and what it
// said.
static int pack(const std::string &manifest_text, std::string *said)
{
   std::ofstream("test.manifest") << manifest_text;
   // The password goes in as an environment variable for this one command. The manifest, sources,
   // archive and stage are relative to the working folder, while the script itself is named by its
   // path in the source tree. Both output streams go to said.txt, so error messages can be
   // searched too.
   std::string command = std::string("MIREFEN_ARCHIVE_PASSWORD='") + MIREFEN_ARCHIVE_PASSWORD +
                         "' " + MIREFEN_CMAKE + " -DDAT=" + MIREFEN_DAT +
                         " -DMANIFEST=test.manifest -DSOURCE_DIR=. -DRENDERED_DIR=." +
                         " -DARCHIVE=test.dat -DSTAGE=stage -DCHECK=" + MIREFEN_CATALOGUE_CHECK +
                         " -P " + SOURCE_DIR + "/data/pack_archive.cmake > said.txt 2>&1";
   // The raw status from the system call, whose form depends on the platform; callers rely only on
   // zero meaning success.
   int status = std::system(command.c_str());
   std::ifstream in("said.txt");
   *said = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
   return status;
}

static std::string gfx_source(const std::string &name)
{
   return SOURCE_DIR + "/data/gfx/" + name;
}

// Loads a source image as the file holds it.
static BITMAP *load_source(const std::string &name, RGB *pal)
{
   // By default Allegro converts a loaded image to the current colour depth. Switching that off
   // keeps 8-bit pixels as palette indices, so the image can be saved again with its own palette;
   // the default is restored afterwards. The caller destroys the bitmap.
   set_color_conversion(COLORCONV_NONE);
   BITMAP *bmp = load_bitmap(gfx_source(name).c_str(), pal);
   set_color_conversion(COLORCONV_TOTAL);
   return bmp;
}

// Needs gfx/ to exist in the working folder, and throws if the file is already there.
static void copy_source(const std::string &name)
{
   std::filesystem::copy_file(gfx_source(name), "gfx/" + name);
}

// Takes index 0 in the test manifests, so the objects under test start at 1. The closing newline
// lets further lines be appended directly.
static const char PALETTE_LINE[] = "0 GAME_PAL PAL gfx/game_palette.bmp 256 the palette\n";

TEST(PackingScript, RefusesBrokenSourcesWithAClearMessage)
{
   struct Case {
      const char *line;                   // the object under test, index 1
      std::function<void()> make_source;  // writes its (bad) source into gfx/
      const char *expected;
   };
   const std::vector<Case> cases = {
      {"1 TILES BMP gfx/tiles.bmp >=208x24 tiles",
       [] {
          // The size meets the manifest's minimum exactly, so the colour depth is the fault to be
          // reported.
          BITMAP *bmp = create_bitmap_ex(24, 208, 24);
          clear_to_color(bmp, makecol24(10, 200, 10));
          save_bitmap("gfx/tiles.bmp", bmp, nullptr);
          destroy_bitmap(bmp);
       },
       "object 1 TILES (gfx/tiles.bmp): is a 24-bit image, must be 8-bit indexed"},
      {"1 FROG_1 BMP gfx/frog_1.bmp >=256x32 frog",
       [] {
          PALETTE pal;
          BITMAP *bmp = load_source("frog_1.bmp", pal);
          // A sub-bitmap shares its parent's pixels, so it is destroyed before the parent.
          BITMAP *part = create_sub_bitmap(bmp, 0, 0, 200, 32);
          save_bitmap("gfx/frog_1.bmp", part, pal);
          destroy_bitmap(part);
          destroy_bitmap(bmp);
       },
       "object 1 FROG_1 (gfx/frog_1.bmp): image is 200x32, must be at least 256x32"},
      {"1 TITLE BMP gfx/title.bmp 320x240 title",
       [] {
          PALETTE pal;
          BITMAP *bmp = load_source("title.bmp", pal);
          // Flips the lowest bit of one channel in one entry: the smallest change a palette can
          // have must already be refused.
          pal[5].r ^= 1;
          save_bitmap("gfx/title.bmp", bmp, pal);
          destroy_bitmap(bmp);
       },
       "object 1 TITLE (gfx/title.bmp): is not drawn in the game palette"},
      {"1 MARKER BMP gfx/marker.bmp any marker", [] {},
       "object 1 MARKER (gfx/marker.bmp): source file is missing"},
      {"1 HUD BMP gfx/hud.bmp any panel", [] { std::ofstream("gfx/hud.bmp") << "not a picture"; },
       "object 1 HUD (gfx/hud.bmp): is not an image Allegro can read"},
      // dat grabs a glyph sheet cut short without a word; the check after packing finds it
      {"1 FONT_TEXT FONT gfx/font_text.bmp colour text",
       [] {
          PALETTE pal;
          BITMAP *bmp = load_source("font_text.bmp", pal);
          // Cuts rows off the bottom only; width, depth and palette stay as they were.
          BITMAP *part = create_sub_bitmap(bmp, 0, 0, bmp->w, bmp->h - 11);
          save_bitmap("gfx/font_text.bmp", part, pal);
          destroy_bitmap(part);
          destroy_bitmap(bmp);
       },
       "object 1 FONT_TEXT (gfx/font_text.bmp): font cannot draw"},
   };
   for (const Case &c : cases) {
      // A new folder for each case, so an archive or source left by one cannot affect the next.
      ScratchDir scratch;
      std::filesystem::create_directory("gfx");
      copy_source("game_palette.bmp");
      // Runs after gfx/ and the palette are in place, because the makers save straight into that
      // folder.
      c.make_source();
      std::string said;
      EXPECT_NE(pack(std::string(PALETTE_LINE) + c.line + "\n", &said), 0) << c.line;
      EXPECT_NE(said.find(c.expected), std::string::npos) << c.line << " said:\n" << said;
      // Matters most for the cut font, which is refused only after packing: the rejected archive
      // must not remain under its final name.
      EXPECT_FALSE(std::filesystem::exists("test.dat")) << c.line;
   }
}

// Two packings of the same sources, each from a fresh start, give the same bytes; the palettes
// and fonts are the objects whose padding could vary.
TEST(PackingScript, SameSourcesGiveTheSameBytes)
{
   ScratchDir scratch;
   std::filesystem::create_directory("gfx");
   for (const char *name : {"game_palette.bmp", "splash_second.bmp", "font_text.bmp", "tiles.bmp"})
      copy_source(name);
   std::string lines = std::string(PALETTE_LINE) +
                       "1 SPLASH_PAL PAL gfx/splash_second.bmp 256 own palette\n"
                       "2 FONT_TEXT FONT gfx/font_text.bmp colour text\n"
                       "3 TILES BMP gfx/tiles.bmp >=208x24 tiles\n";
   std::string said;
   ASSERT_EQ(pack(lines, &said), 0) << said;
   // The first archive is read into memory before the second packing, which writes to the same
   // name.
   std::ifstream first_file("test.dat", std::ios::binary);
   // The extra parentheses keep the compiler from reading this line as a function declaration.
   Bytes first((std::istreambuf_iterator<char>(first_file)), std::istreambuf_iterator<char>());
   ASSERT_EQ(pack(lines, &said), 0) << said;
   std::ifstream second_file("test.dat", std::ios::binary);
   Bytes second((std::istreambuf_iterator<char>(second_file)), std::istreambuf_iterator<char>());
   // Two unreadable files would both come out empty and compare equal, so the comparison alone
   // would prove nothing.
   EXPECT_FALSE(first.empty());
   EXPECT_TRUE(first == second);
}
