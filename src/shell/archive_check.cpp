// archive_check.cpp -- walks a datafile through the same packfile calls load_datafile makes.
#include "shell/archive_check.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>  // _packfile_filesize, _packfile_datasize of the last chunk
#include <cstdint>

// Allegro 4.4's loader reads big-endian numbers that become -1 (which is DAT_END) at the end of
// the data and never checks a short read, so a cut or altered archive makes it allocate, index
// and free wildly. This walk reads the bytes the loader would read, in the same order, through
// the same packfile (password, whole-file and per-object compression alike), and says no at the
// first thing that does not hold. It allocates nothing that depends on the sizes it reads.

// A stream being walked, how many bytes it may still give (the rest of one object's chunk, or
// without limit for the top level of the file) and how many it gave.
struct Stream {
   PACKFILE *f;
   int64_t left;
   int64_t taken;
};

// The same file opened without unpacking (still decrypted), read alongside to vet the packed
// streams; `at` is its position, counted from the magic.
struct RawFile {
   PACKFILE *f;
   int64_t at;
};

static const int64_t WITHOUT_LIMIT = INT64_MAX;
static const int32_t LAST_CODE_POINT = 0x10FFFF;
static const int MONO_RANGE = 1;    // range flag of a font: 1 bit per pixel
static const int COLOUR_RANGE = 0;  // range flag of a font: 8-bit glyph bitmaps
static const int32_t DAT_INFO = DAT_ID('i', 'n', 'f', 'o');  // the grabber's own settings
static const int MAGIC_SIZE = 4;
static const int CHUNK_HEADER_SIZE = 8;  // packed size, unpacked size

// Allegro's LZSS unpacker: a 4096-byte window of which it zeroes all but the last 18 cells,
// where writing starts.
static const int WINDOW = 4096;
static const int FIRST_CELL_WRITTEN = WINDOW - 18;
static const int MIN_COPY = 3;

static bool read_bytes(Stream &s, unsigned char *buf, long n)
{
   if (n > s.left || pack_fread(buf, n, s.f) != n)
      return false;
   s.left -= n;
   s.taken += n;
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
   *value =
      (int32_t)(((uint32_t)b[0] << 24) | ((uint32_t)b[1] << 16) | ((uint32_t)b[2] << 8) | b[3]);
   return true;
}

// Our pictures are all 8-bit: other depths would go through colour conversion on loading.
// An empty bitmap is refused too, as Allegro's bitmaps of height 0 write past their header.
static bool bitmap_is_whole(Stream &s)
{
   int bits, w, h;
   if (!read_word(s, &bits) || !read_word(s, &w) || !read_word(s, &h))
      return false;
   return bits == 8 && w > 0 && h > 0 && skip_bytes(s, (int64_t)w * h);
}

// 256 entries of red, green, blue (0..63 each) and a filler byte.
static bool palette_is_whole(Stream &s)
{
   unsigned char entries[PAL_SIZE * 4];
   if (!read_bytes(s, entries, sizeof entries))
      return false;
   for (int i = 0; i < PAL_SIZE * 4; i++)
      if (i % 4 != 3 && entries[i] > 63)
         return false;
   return true;
}

static bool glyphs_are_whole(Stream &s, int range_flag, int64_t count)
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

// The font format of Allegro 3.9 on (a leading 0), with ranges of Unicode characters, all mono
// or all 8-bit colour: the loader gives the whole font the kind of its last range, so a mixed
// font would be drawn and freed as the wrong kind.
static bool font_is_whole(Stream &s)
{
   int format, ranges, kind = -1;
   if (!read_word(s, &format) || format != 0 || !read_word(s, &ranges) || ranges == 0)
      return false;
   for (int r = 0; r < ranges; r++) {
      int flag;
      int32_t first, last;
      if (!read_byte(s, &flag) || (flag != MONO_RANGE && flag != COLOUR_RANGE))
         return false;
      if (kind != -1 && flag != kind)
         return false;
      kind = flag;
      if (!read_long(s, &first) || !read_long(s, &last))
         return false;
      if (first < 0 || last < first || last > LAST_CODE_POINT)
         return false;
      if (!glyphs_are_whole(s, flag, (int64_t)last - first + 1))
         return false;
   }
   return true;
}

// The kinds our archives hold; `dat` itself appends its GrabberInfo object ("info", raw bytes).
// Anything else (nested datafiles, samples, sprites, ...) is refused unchecked.
static bool contents_are_whole(Stream &s, int32_t type)
{
   switch (type) {
   case DAT_BITMAP:
      return bitmap_is_whole(s);
   case DAT_PALETTE:
      return palette_is_whole(s);
   case DAT_FONT:
      return font_is_whole(s);
   case DAT_DATA:
   case DAT_INFO:
      return skip_bytes(s, s.left);
   default:
      return false;
   }
}

// Allegro never initialises the window cells where its unpacker starts writing, so a damaged
// stream that copies from them before they are written reads whatever the heap held: the loader
// would then see other bytes than this check. Follows the tokens of one packed stream in the raw
// file until `size` bytes are unpacked, refusing such copies, and counts the packed bytes taken.
static bool packed_stream_is_whole(RawFile &raw, int64_t size, int64_t *taken)
{
   int64_t out = 0, in = 0;
   int flags = 0;
   while (out < size) {
      flags >>= 1;
      if (!(flags & 0x100)) {
         int c = pack_getc(raw.f);
         if (c == EOF)
            return false;
         in++;
         flags = c | 0xFF00;
      }
      if (flags & 1) {
         if (pack_getc(raw.f) == EOF)
            return false;
         in++;
         out++;
         continue;
      }
      int low = pack_getc(raw.f), high = pack_getc(raw.f);
      if (low == EOF || high == EOF)
         return false;
      in += 2;
      int from = low | ((high & 0xF0) << 4);
      int length = (high & 0x0F) + MIN_COPY;
      for (int k = 0; k < length && out < size; k++, out++) {
         int cell = (from + k) & (WINDOW - 1);
         if (cell >= FIRST_CELL_WRITTEN && cell - FIRST_CELL_WRITTEN >= out)
            return false;
      }
   }
   raw.at += in;
   *taken = in;
   return true;
}

static bool raw_skip_to(RawFile &raw, int64_t offset)
{
   if (offset < raw.at || pack_fseek(raw.f, (int)(offset - raw.at)) != 0)
      return false;
   raw.at = offset;
   return true;
}

// Opens the object's chunk as the loader does; the contents must fill its stated size exactly.
// A plain chunk states its size twice. In a file packed as a whole the chunks are plain;
// otherwise a packed chunk's stream is vetted in the raw file and must take exactly its stated
// packed size.
static bool object_is_whole(Stream &top, RawFile &raw, bool packed_whole, int32_t type)
{
   int64_t stream_at = MAGIC_SIZE + top.taken + CHUNK_HEADER_SIZE;
   PACKFILE *chunk = pack_fopen_chunk(top.f, FALSE);
   if (!chunk)
      return false;
   bool packed = chunk->normal.flags & PACKFILE_FLAG_PACK;
   bool whole = _packfile_datasize >= 0;
   if (packed) {
      int64_t taken;
      whole = whole && !packed_whole && raw_skip_to(raw, stream_at) &&
              packed_stream_is_whole(raw, _packfile_datasize, &taken) &&
              taken == _packfile_filesize;
   } else {
      whole = whole && _packfile_filesize == _packfile_datasize;
   }
   top.taken += CHUNK_HEADER_SIZE + (int64_t)_packfile_filesize;
   Stream s = {chunk, _packfile_datasize, 0};
   whole = whole && contents_are_whole(s, type) && s.left == 0;
   pack_fclose_chunk(chunk);
   return whole;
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

static bool datafile_is_whole(PACKFILE *f, RawFile &raw)
{
   bool packed_whole = f->normal.flags & PACKFILE_FLAG_PACK;
   int64_t unused;
   // The header and the first property are unpacked while the window is still partly unset.
   if (packed_whole && !(raw_skip_to(raw, MAGIC_SIZE) &&
                         packed_stream_is_whole(raw, WINDOW - FIRST_CELL_WRITTEN, &unused)))
      return false;
   Stream top = {f, WITHOUT_LIMIT, 0};
   int32_t magic, count;
   if (!read_long(top, &magic) || magic != DAT_MAGIC || !read_long(top, &count) || count <= 0)
      return false;
   for (int32_t i = 0; i < count; i++) {
      int32_t type;
      if (!read_object_type(top, &type) || !object_is_whole(top, raw, packed_whole, type))
         return false;
   }
   // Nothing may follow the last object: that would mean a damaged count.
   return pack_getc(f) == EOF;
}

bool archive_is_whole(const char *path, const char *password)
{
   packfile_password(password);
   PACKFILE *f = pack_fopen(path, F_READ_PACKED);
   if (!f)
      return false;
   RawFile raw = {pack_fopen(path, F_READ), 0};
   bool whole = raw.f && datafile_is_whole(f, raw);
   if (raw.f)
      pack_fclose(raw.f);
   pack_fclose(f);
   return whole;
}
