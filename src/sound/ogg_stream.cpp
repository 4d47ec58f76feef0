// ogg_stream.cpp -- decodes Ogg Vorbis data held in memory into 16-bit Allegro samples.
#include "sound/ogg_stream.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The longest sound we accept: ten minutes at 48 kHz. Real sounds stay far below it; a damaged
// stream can announce any length, and taking it at its word would overflow the byte count or
// exhaust memory before a single frame is decoded.
static const ogg_int64_t MAX_SAMPLE_FRAMES = 48000LL * 60 * 10;

static OggMemoryStream *as_stream(void *stream)
{
   return static_cast<OggMemoryStream *>(stream);
}

static size_t bytes_left(const OggMemoryStream *s)
{
   return s->start + s->size - s->pos;
}

size_t memory_read(void *dest, size_t size, size_t count, void *stream)
{
   OggMemoryStream *s = as_stream(stream);
   size_t whole_elements = size ? bytes_left(s) / size : count;
   size_t n = count < whole_elements ? count : whole_elements;
   if (n == 0)
      return 0;
   std::memcpy(dest, s->pos, n * size);
   s->pos += n * size;
   return n;
}

int memory_seek(void *stream, ogg_int64_t offset, int whence)
{
   OggMemoryStream *s = as_stream(stream);
   ogg_int64_t base;
   switch (whence) {
   case SEEK_SET:
      base = 0;
      break;
   case SEEK_CUR:
      base = s->pos - s->start;
      break;
   case SEEK_END:
      base = s->size;
      break;
   default:
      return -1;
   }
   // Compared as offsets: a pointer outside the buffer may not even be formed.
   if (offset < -base || offset > s->size - base)
      return -1;
   s->pos = s->start + base + offset;
   return 0;
}

int memory_close(void *stream)
{
   OggMemoryStream *s = as_stream(stream);
   s->pos = s->start;
   return 0;
}

long memory_tell(void *stream)
{
   OggMemoryStream *s = as_stream(stream);
   return s->pos - s->start;
}

OggMemoryStream *ogg_open_memory(const void *data, int size)
{
   OggMemoryStream *s = static_cast<OggMemoryStream *>(std::malloc(sizeof(OggMemoryStream)));
   if (!s)
      return nullptr;
   s->start = s->pos = static_cast<const unsigned char *>(data);
   s->size = size;
   std::memset(&s->vf, 0, sizeof(s->vf));
   s->section = -1;
   const ov_callbacks callbacks = {memory_read, memory_seek, memory_close, memory_tell};
   // A failed open has already cleared vf itself.
   if (ov_open_callbacks(s, &s->vf, nullptr, 0, callbacks) < 0) {
      std::free(s);
      return nullptr;
   }
   const vorbis_info *vi = ov_info(&s->vf, -1);
   s->stereo = vi->channels > 1;
   s->rate = vi->rate;
   return s;
}

// Decodes into the sample's data until the stream ends or the sample is full; false on an error
// other than a hole in the data.
static bool decode_into(OggMemoryStream *s, SAMPLE *spl, int bytes)
{
   char *p = static_cast<char *>(spl->data);
   int remaining = bytes;
   while (remaining > 0) {
      long k = ov_read(&s->vf, p, remaining, 0, 2, 0, &s->section);
      if (k == 0)
         return true;
      if (k == OV_HOLE)
         continue;
      if (k < 0)
         return false;
      p += k;
      remaining -= k;
   }
   return true;
}

SAMPLE *ogg_to_sample(OggMemoryStream *s)
{
   ogg_int64_t frames = ov_pcm_total(&s->vf, -1);
   if (frames <= 0 || frames > MAX_SAMPLE_FRAMES)
      return nullptr;
   int bytes = static_cast<int>(frames) * (s->stereo ? 4 : 2);
   SAMPLE *spl = create_sample(16, s->stereo, s->rate, static_cast<int>(frames));
   if (!spl)
      return nullptr;
   ov_raw_seek(&s->vf, 0);
   // Silence in Allegro's unsigned format, for whatever decoding does not reach.
   unsigned short *words = static_cast<unsigned short *>(spl->data);
   for (int i = 0; i < bytes / 2; i++)
      words[i] = 0x8000;
   bool decoded = decode_into(s, spl, bytes);
   ov_raw_seek(&s->vf, 0);
   if (!decoded) {
      destroy_sample(spl);
      return nullptr;
   }
   return spl;
}

void ogg_destroy(OggMemoryStream *stream)
{
   if (!stream)
      return;
   ov_clear(&stream->vf);
   std::free(stream);
}
