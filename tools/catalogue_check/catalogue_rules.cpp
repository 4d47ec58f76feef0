// catalogue_rules.cpp -- checks the archives and their sources against the manifests.
#include "catalogue_rules.h"
#include <cerrno>
#include <cstdlib>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Reads a manifest into catalogue entries and checks two things against it: the objects of a built
// archive and the source images they come from. Each check gathers its findings as lines of text
// that start with describe(), and an empty list means that nothing was found. start_catalogue_tool
// comes first, because it starts Allegro, on which the bitmap and font checks rest. An entry's
// index equals its place in the catalogue, so the same number finds the entry and its archive
// object.
std::string describe(const CatalogueEntry &e)
{
   return "object " + std::to_string(e.index) + " " + e.name + " (" + e.source + ")";
}

// "WxH" after an optional comparison prefix; false when the layout is not a size.
bool parse_size(const std::string &layout, std::string *op, int *w, int *h)
{
   std::string rest = layout;
   *op = "=";
   // For ">=16x8" the prefix goes to op and "16x8" is left to scan.
   if (rest.rfind(">=", 0) == 0 || rest.rfind("<=", 0) == 0) {
      *op = rest.substr(0, 2);
      rest = rest.substr(2);
   }
   // Catches trailing text: "16x8" fills two fields and passes, "16x8z" fills three and is
   // refused, "16x" fills only one.
   char tail;
   return std::sscanf(rest.c_str(), "%dx%d%c", w, h, &tail) == 2;
}

bool is_known_layout(const CatalogueEntry &e)
{
   std::string op;
   int w, h;
   if (e.layout == "any")
      return true;
   if (e.kind == "BMP")
      return parse_size(e.layout, &op, &w, &h);
   if (e.kind == "PAL")
      return e.layout == "256";
   if (e.kind == "FONT")
      return e.layout == "colour" || e.layout == "mono";
   // The ogg layout is accepted for DATA alone, so check_object can go by the layout without
   // looking at the kind.
   return e.kind == "DATA" && e.layout == "ogg";
}

// Empty when a w x h bitmap fits the layout, else what is wrong.
std::string size_problem(const std::string &layout, int w, int h)
{
   std::string op;
   int want_w, want_h;
   // A layout that is no size, such as "any", sets no limit.
   if (!parse_size(layout, &op, &want_w, &want_h))
      return "";
   // Both sides must hold. For ">=16x16" a 20x12 bitmap fails on its height and gives "is 20x12,
   // must be at least 16x16".
   bool ok = op == "="    ? (w == want_w && h == want_h)
             : op == ">=" ? (w >= want_w && h >= want_h)
                          : (w <= want_w && h <= want_h);
   if (ok)
      return "";
   const char *how = op == "=" ? "must be" : op == ">=" ? "must be at least" : "must be at most";
   return "is " + std::to_string(w) + "x" + std::to_string(h) + ", " + how + " " +
          std::to_string(want_w) + "x" + std::to_string(want_h);
}

// A datafile type as its four letters, without the padding ("PAL " is "PAL").
std::string kind_of(int type)
{
   // The first letter sits in the highest byte of the type.
   std::string text = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
   return text.substr(0, text.find_last_not_of(' ') + 1);
}

int expected_type(const std::string &kind)
{
   if (kind == "PAL")
      return DAT_PALETTE;
   if (kind == "BMP")
      return DAT_BITMAP;
   if (kind == "FONT")
      return DAT_FONT;
   return DAT_DATA;
}

// The type is tested first and a mismatch returns at once, because the casts of object.dat further
// down hold only for the right type. The later tests do not return, so one object can add several
// problems.
void check_object(const DATAFILE &object, const CatalogueEntry &e,
                  std::vector<std::string> *problems)
{
   std::string who = describe(e) + ": ";
   if (object.type != expected_type(e.kind)) {
      problems->push_back(who + "is a " + kind_of(object.type) + " object, must be " + e.kind);
      return;
   }
   if (e.kind == "PAL" && object.size < long(sizeof(PALETTE)))
      problems->push_back(who + "palette has " + std::to_string(object.size / sizeof(RGB)) +
                          " entries, must have 256");
   if (e.kind == "BMP") {
      BITMAP *bmp = static_cast<BITMAP *>(object.dat);
      if (bitmap_color_depth(bmp) != 8)
         problems->push_back(who + "is a " + std::to_string(bitmap_color_depth(bmp)) +
                             "-bit bitmap, must be 8-bit");
      std::string size = size_problem(e.layout, bmp->w, bmp->h);
      if (!size.empty())
         problems->push_back(who + "bitmap " + size);
   }
   if (e.kind == "FONT") {
      FONT *font = static_cast<FONT *>(object.dat);
      if (e.layout == "colour" && !is_color_font(font))
         problems->push_back(who + "is a mono font, must be a colour font");
      if (e.layout == "mono" && !is_mono_font(font))
         problems->push_back(who + "is a colour font, must be a mono font");
      std::string missing = missing_glyphs(font);
      if (!missing.empty())
         problems->push_back(who + "font cannot draw \"" + missing + "\"");
   }
   std::string why;
   if (e.layout == "ogg" && !is_playable_ogg(object.dat, object.size, &why))
      problems->push_back(who + "is not playable Ogg Vorbis: " + why);
}

// An image's pixels and palette as the file holds them (no colour conversion).
BITMAP *load_unconverted(const std::string &path, RGB *palette)
{
   // The conversion mode is global to Allegro, so it is put back after the load. With conversion
   // on, a picture could arrive in another depth than its file has, and the 8-bit check would
   // judge the wrong thing. The caller destroys the bitmap; null means that the load failed.
   int conversion = get_color_conversion();
   set_color_conversion(COLORCONV_NONE);
   BITMAP *bmp = load_bitmap(path.c_str(), palette);
   set_color_conversion(conversion);
   return bmp;
}

bool same_palette(const RGB *a, const RGB *b)
{
   // Compared by colour parts, which leaves the filler byte of RGB out of the result.
   for (int i = 0; i < PAL_SIZE; i++)
      if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b)
         return false;
   return true;
}

// Memory callbacks for libvorbisfile.
struct MemoryStream {
   // Borrowed from the caller, who must keep the bytes alive while the stream is open.
   const unsigned char *bytes;
   long size;
   // Stays within 0 to size: reads stop at the end and seeks outside are refused. The subtraction
   // in memory_read therefore never goes negative.
   long at;
};

// Works like fread: it copies what is left and returns the number of whole items. With 10 bytes
// left, a request for 4096 items of one byte returns 10, and the next returns 0, the end of the
// data.
size_t memory_read(void *to, size_t size, size_t count, void *source)
{
   MemoryStream *s = static_cast<MemoryStream *>(source);
   long wanted = long(size * count);
   long n = std::min(wanted, s->size - s->at);
   std::memcpy(to, s->bytes + s->at, n);
   s->at += n;
   return size ? size_t(n) / size : 0;
}

int memory_seek(void *source, ogg_int64_t offset, int whence)
{
   MemoryStream *s = static_cast<MemoryStream *>(source);
   long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->at : s->size;
   // A refused seek leaves the position as it was. Standing exactly at the end is allowed, since
   // libvorbisfile seeks there to learn the length.
   if (base + offset < 0 || base + offset > s->size)
      return -1;
   s->at = long(base + offset);
   return 0;
}

long memory_tell(void *source)
{
   return static_cast<MemoryStream *>(source)->at;
}

}  // namespace

// A palette made from the picture's own source file wins, wherever it stands in the catalogue;
// otherwise the first palette counts. Returns -1 when the catalogue has no palette.
int palette_index_for(const std::vector<CatalogueEntry> &catalogue, const CatalogueEntry &picture)
{
   int first = -1;
   for (const CatalogueEntry &e : catalogue) {
      if (e.kind != "PAL")
         continue;
      if (e.source == picture.source)
         return e.index;
      if (first < 0)
         first = e.index;
   }
   return first;
}

std::vector<CatalogueEntry> read_catalogue(const std::string &path, std::string *error)
{
   std::vector<CatalogueEntry> catalogue;
   std::ifstream in(path);
   if (!in) {
      *error = path + ": cannot be read";
      return {};
   }
   std::string line;
   while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#')
         continue;
      std::istringstream fields(line);
      CatalogueEntry e;
      // Fields are split at white space, so none may contain a space. Text after the fifth field
      // is not read.
      if (!(fields >> e.index >> e.name >> e.kind >> e.source >> e.layout)) {
         *error = path + ": cannot read the line \"" + line + "\"";
         return {};
      }
      // Indices must run from 0 without gaps or repeats: the third entry must say 2. This is what
      // lets check_sources use a palette's index as a subscript.
      if (e.index != int(catalogue.size())) {
         *error = path + ": " + e.name + " has index " + std::to_string(e.index) + ", expected " +
                  std::to_string(catalogue.size());
         return {};
      }
      if (!is_known_layout(e)) {
         *error =
            path + ": " + e.name + " has the unknown layout \"" + e.layout + "\" for a " + e.kind;
         return {};
      }
      catalogue.push_back(e);
   }
   // Every empty result comes with an error text, so callers need only test for emptiness.
   if (catalogue.empty())
      *error = path + ": lists no objects";
   return catalogue;
}

std::vector<std::string> check_archive(DATAFILE *data, const std::vector<CatalogueEntry> &catalogue)
{
   std::vector<std::string> problems;
   size_t count = 0;
   // The count leaves out the DAT_END entry that closes the array; an object with index 5 needs a
   // count of at least 6.
   while (data[count].type != DAT_END)
      count++;
   for (const CatalogueEntry &e : catalogue) {
      if (size_t(e.index) >= count)
         problems.push_back(describe(e) + ": missing, the archive holds only " +
                            std::to_string(count) + " objects");
      else
         check_object(data[e.index], e, &problems);
   }
   return problems;
}

std::vector<std::string> check_sources(const std::vector<CatalogueEntry> &catalogue,
                                       const std::string &source_dir)
{
   std::vector<std::string> problems;
   // Pictures in the shared palette must carry exactly the palette of the first palette object.
   int shared = palette_index_for(catalogue, catalogue.front());
   PALETTE shared_palette;
   BITMAP *shared_image =
      shared < 0 ? nullptr
                 : load_unconverted(source_dir + "/" + catalogue[shared].source, shared_palette);
   // Only the palette is needed from here on. The pointer is later tested just for null, to tell
   // whether shared_palette was filled.
   if (shared_image)
      destroy_bitmap(shared_image);
   for (const CatalogueEntry &e : catalogue) {
      std::string path = source_dir + "/" + e.source;
      std::string who = describe(e) + ": ";
      if (!exists(path.c_str())) {
         problems.push_back(who + "source file is missing");
         continue;
      }
      // Sound sources are no images, so here they need only exist; check_object tests their
      // content in the archive.
      if (e.kind == "DATA")
         continue;
      PALETTE palette;
      BITMAP *bmp = load_unconverted(path, palette);
      if (!bmp) {
         problems.push_back(who + "is not an image Allegro can read (BMP or PCX)");
         continue;
      }
      // The palette is compared only for 8-bit images, and only for those that use the shared one.
      // A picture whose source file also supplies another palette entry is left out.
      if (bitmap_color_depth(bmp) != 8)
         problems.push_back(who + "is a " + std::to_string(bitmap_color_depth(bmp)) +
                            "-bit image, must be 8-bit indexed");
      else if (shared_image && palette_index_for(catalogue, e) == shared &&
               !same_palette(palette, shared_palette))
         problems.push_back(who + "is not drawn in the game palette (the palette of " +
                            catalogue[shared].source + ")");
      if (e.kind == "BMP") {
         std::string size = size_problem(e.layout, bmp->w, bmp->h);
         if (!size.empty())
            problems.push_back(who + "image " + size);
      }
      destroy_bitmap(bmp);
   }
   return problems;
}

// Tries the printable ASCII characters, 32 to 126. One is missing when no range of the font covers
// it, when it has no width or when drawing it leaves no pixel.
std::string missing_glyphs(FONT *font)
{
   std::string missing;
   BITMAP *scratch = create_bitmap(64, 64);
   for (int c = 32; c <= 126; c++) {
      char text[2] = {char(c), 0};
      bool in_range = false;
      for (int r = 0; r < get_font_ranges(font); r++)
         in_range |= c >= get_font_range_begin(font, r) && c <= get_font_range_end(font, r);
      // A space draws nothing by nature, so it counts as drawn and needs only a range and a width.
      bool drawn = c == ' ';
      if (in_range && text_length(font, text) > 0 && c != ' ') {
         clear_bitmap(scratch);
         // Colour -1 draws a colour font in its own colours; a mono font gets colour 1, which
         // stands out from the cleared bitmap's 0.
         textout_ex(scratch, font, text, 0, 0, is_color_font(font) ? -1 : 1, -1);
         for (int y = 0; y < scratch->h && !drawn; y++)
            for (int x = 0; x < scratch->w && !drawn; x++)
               drawn = getpixel(scratch, x, y) != 0;
      }
      if (!in_range || text_length(font, text) <= 0 || !drawn)
         missing += char(c);
   }
   destroy_bitmap(scratch);
   return missing;
}

bool is_playable_ogg(const void *bytes, long size, std::string *why)
{
   MemoryStream stream = {static_cast<const unsigned char *>(bytes), size, 0};
   // With no close function, libvorbisfile leaves the memory to its owner.
   ov_callbacks callbacks = {memory_read, memory_seek, nullptr, memory_tell};
   OggVorbis_File file;
   if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) {
      *why = "libvorbisfile does not recognise the stream";
      return false;
   }
   vorbis_info *info = ov_info(&file, -1);
   char pcm[4096];
   int section;
   // Asks for signed 16-bit little-endian samples. One successful read is enough, so the rest of
   // the stream is not decoded.
   long got = ov_read(&file, pcm, sizeof pcm, 0, 2, 1, &section);
   bool ok = info && info->channels >= 1 && info->channels <= 2 && got > 0;
   if (!ok)
      *why = "no samples decode";
   // Frees what info points to, so ok has to be worked out before this.
   ov_clear(&file);
   return ok;
}

DATAFILE *load_built_archive(const char *path)
{
   const char *password = std::getenv("MIREFEN_ARCHIVE_PASSWORD");
   // An empty variable counts as unset. The password is global to Allegro's packfiles and must be
   // set before the load.
   packfile_password(password && *password ? password : nullptr);
   DATAFILE *data = load_datafile(path);
   // Cleared at once, whether or not the load worked, so that files opened later are read as plain
   // ones.
   packfile_password(nullptr);
   return data;
}

// An empty result means failure, with the reason already printed to stderr.
std::vector<CatalogueEntry> start_catalogue_tool(const char *manifest)
{
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
      std::fprintf(stderr, "*** Allegro cannot start\n");
      return {};
   }
   // Bitmaps made without a stated depth, such as the scratch one in missing_glyphs, become 8-bit.
   set_color_depth(8);
   std::string error;
   std::vector<CatalogueEntry> catalogue = read_catalogue(manifest, &error);
   if (catalogue.empty())
      std::fprintf(stderr, "*** %s\n", error.c_str());
   return catalogue;
}
