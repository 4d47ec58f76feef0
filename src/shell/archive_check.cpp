// archive_check.cpp -- walks a datafile through the same packfile calls load_datafile makes.
#include "shell/archive_check.h"

#include <allegro.h>
#include <allegro/internal/aintern.h> // _packfile_filesize, _packfile_datasize of the last chunk
#include <cstdint>

// Allegro 4.4's loader reads big-endian numbers that become -1 (which is DAT_END) at the end of
// the data and never checks a short read, so a cut or altered archive makes it allocate, index
// and free wildly. This walk reads the bytes the loader would read, in the same order, through
// the same packfile (password, whole-file and per-object compression alike), and says no at the
// first thing that does not hold. It allocates nothing that depends on the sizes it reads.

// A stream being walked and how many bytes it may still give: the rest of one object's chunk,
// or without limit for the top level of the file.
struct Stream {
   PACKFILE *f;
   int64_t left;
};

static const int64_t WITHOUT_LIMIT = INT64_MAX;
static const int32_t LAST_CODE_POINT = 0x10FFFF;
static const int MONO_RANGE = 1;   // range flag of a font: 1 bit per pixel
static const int COLOUR_RANGE = 0; // range flag of a font: 8-bit glyph bitmaps
static const int32_t DAT_INFO = DAT_ID('i', 'n', 'f', 'o'); // the grabber's own settings

static bool read_bytes(Stream &s, unsigned char *buf, long n)
{
   if (n > s.left || pack_fread(buf, n, s.f) != n)
      return false;
   s.left -= n;
   return true;
}

static bool skip_bytes(Stream &s, int64_t n)
{
   unsigned char buf[4096];
   if (n < 0 || n > s.left)
      return false;
   while (n > 0) {
      long step = n < (int64_t)sizeof buf ? (long)n : (long)sizeof buf;
      if (!read_bytes(s, buf, step))
         return false;
      n -= step;
   }
   return true;
}

static bool read_byte(Stream &s, int *value)
{
   unsigned char b[1];
   if (!read_bytes(s, b, 1))
      return false;
   *value = b[0];
   return true;
}

// Big-endian, unsigned, as pack_mgetw gives it.
static bool read_word(Stream &s, int *value)
{
   unsigned char b[2];
   if (!read_bytes(s, b, 2))
      return false;
   *value = (b[0] << 8) | b[1];
   return true;
}

// Big-endian, signed, as pack_mgetl gives it.
static bool read_long(Stream &s, int32_t *value)
{
   unsigned char b[4];
   if (!read_bytes(s, b, 4))
      return false;
   *value = (int32_t)(((uint32_t)b[0] << 24) | ((uint32_t)b[1] << 16) | ((uint32_t)b[2] << 8) | b[3]);
   return true;
}

// Our pictures are all 8-bit: other depths would go through colour conversion on loading.
// An empty bitmap is refused too, as Allegro's bitmaps of height 0 write past their header.
static bool bitmap_is_sound(Stream &s)
{
   int bits, w, h;
   if (!read_word(s, &bits) || !read_word(s, &w) || !read_word(s, &h))
      return false;
   return bits == 8 && w > 0 && h > 0 && skip_bytes(s, (int64_t)w * h);
}

// 256 entries of red, green, blue (0..63 each) and a filler byte.
static bool palette_is_sound(Stream &s)
{
   unsigned char entries[PAL_SIZE * 4];
   if (!read_bytes(s, entries, sizeof entries))
      return false;
   for (int i = 0; i < PAL_SIZE * 4; i++)
      if (i % 4 != 3 && entries[i] > 63)
         return false;
   return true;
}

static bool glyphs_are_sound(Stream &s, int range_flag, int64_t count)
{
   // Every glyph holds at least its width and height; the loader allocates a table of `count`
   // glyphs before reading them, so a count the data cannot hold is refused first.
   if (count > s.left / 4)
      return false;
   for (int64_t i = 0; i < count; i++) {
      int w, h;
      if (!read_word(s, &w) || !read_word(s, &h) || w == 0 || h == 0)
         return false;
      int64_t bytes = range_flag == MONO_RANGE ? (int64_t)((w + 7) / 8) * h : (int64_t)w * h;
      if (!skip_bytes(s, bytes))
         return false;
   }
   return true;
}

// The font format of Allegro 3.9 on (a leading 0), with mono and 8-bit colour ranges of
// Unicode characters.
static bool font_is_sound(Stream &s)
{
   int format, ranges;
   if (!read_word(s, &format) || format != 0 || !read_word(s, &ranges) || ranges == 0)
      return false;
   for (int r = 0; r < ranges; r++) {
      int flag;
      int32_t first, last;
      if (!read_byte(s, &flag) || (flag != MONO_RANGE && flag != COLOUR_RANGE))
         return false;
      if (!read_long(s, &first) || !read_long(s, &last))
         return false;
      if (first < 0 || last < first || last > LAST_CODE_POINT)
         return false;
      if (!glyphs_are_sound(s, flag, (int64_t)last - first + 1))
         return false;
   }
   return true;
}

// The kinds our archives hold; `dat` itself appends its GrabberInfo object ("info", raw bytes).
// Anything else (nested datafiles, samples, sprites, ...) is refused unchecked.
static bool contents_are_sound(Stream &s, int32_t type)
{
   switch (type) {
   case DAT_BITMAP:
      return bitmap_is_sound(s);
   case DAT_PALETTE:
      return palette_is_sound(s);
   case DAT_FONT:
      return font_is_sound(s);
   case DAT_DATA:
   case DAT_INFO:
      return skip_bytes(s, s.left);
   default:
      return false;
   }
}

// Opens the object's chunk as the loader does; the contents must fill its stated size exactly.
static bool object_is_sound(PACKFILE *f, int32_t type)
{
   PACKFILE *chunk = pack_fopen_chunk(f, FALSE);
   if (!chunk)
      return false;
   // The loader goes by the unpacked size alone; a plain chunk also states it twice.
   bool packed = chunk->normal.flags & PACKFILE_FLAG_PACK;
   Stream s = {chunk, _packfile_datasize};
   bool sound = _packfile_datasize >= 0 && _packfile_filesize >= 0 &&
                (packed || _packfile_filesize == _packfile_datasize) &&
                contents_are_sound(s, type) && s.left == 0;
   pack_fclose_chunk(chunk);
   return sound;
}

// Walks the properties in front of an object and reads its type.
static bool read_object_type(Stream &s, int32_t *type)
{
   for (;;) {
      if (!read_long(s, type))
         return false;
      if (*type != DAT_PROPERTY)
         return true;
      int32_t id, size;
      if (!read_long(s, &id) || !read_long(s, &size) || !skip_bytes(s, size))
         return false;
   }
}

static bool datafile_is_sound(PACKFILE *f)
{
   Stream s = {f, WITHOUT_LIMIT};
   int32_t magic, count;
   if (!read_long(s, &magic) || magic != DAT_MAGIC || !read_long(s, &count) || count <= 0)
      return false;
   for (int32_t i = 0; i < count; i++) {
      int32_t type;
      if (!read_object_type(s, &type) || !object_is_sound(f, type))
         return false;
   }
   // Nothing may follow the last object: that would mean a damaged count.
   return pack_getc(f) == EOF;
}

bool archive_is_sound(const char *path, const char *password)
{
   packfile_password(password);
   PACKFILE *f = pack_fopen(path, F_READ_PACKED);
   if (!f)
      return false;
   bool sound = datafile_is_sound(f);
   pack_fclose(f);
   return sound;
}
