// ogg_fuzz.cpp -- libFuzzer target: any bytes through the in-memory decoder, twice, without a
// crash, a leak or two different results.
#include "sound/ogg_stream.h"
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   install_allegro(SYSTEM_NONE, &errno, atexit);
   return 0;
}

static bool same_sample(const SAMPLE *a, const SAMPLE *b)
{
   if (!a || !b)
      return a == b;
   size_t bytes = a->len * (a->stereo ? 4 : 2);
   return a->len == b->len && a->stereo == b->stereo && a->freq == b->freq &&
          std::memcmp(a->data, b->data, bytes) == 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   OggMemoryStream *stream = ogg_open_memory(data, static_cast<int>(size));
   if (!stream)
      return 0;
   SAMPLE *first = ogg_to_sample(stream);
   SAMPLE *second = ogg_to_sample(stream);
   if (!same_sample(first, second))
      std::abort();  // a conversion must not depend on the one before it
   destroy_sample(first);
   destroy_sample(second);
   ogg_destroy(stream);
   return 0;
}
