// Tests of the decoder: Ogg Vorbis buffers into samples, and its memory callbacks.
#include "sound/ogg_stream.h"
#include "ogg_fixture.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const int RATE = 22050;

struct Decoded {
   SAMPLE *spl;
   explicit Decoded(const Bytes &data)
   {
      OggMemoryStream *s = ogg_open_memory(data.data(), data.size());
      spl = s ? ogg_to_sample(s) : nullptr;
      ogg_destroy(s);
   }
   ~Decoded() { destroy_sample(spl); }
};

unsigned short word_at(const SAMPLE *spl, int i)
{
   return static_cast<const unsigned short *>(spl->data)[i];
}

// Upward crossings of the middle of Allegro's unsigned range by one channel of a sample.
int rising_crossings(const SAMPLE *spl, int channel, int from, int to)
{
   int channels = spl->stereo ? 2 : 1;
   int count = 0;
   for (int i = from + 1; i < to; i++)
      if (word_at(spl, (i - 1) * channels + channel) < 0x8000 &&
          word_at(spl, i * channels + channel) >= 0x8000)
         count++;
   return count;
}

TEST(OggStream, BuffersThatAreNotOggVorbisDoNotOpen)
{
   Bytes ogg = make_ogg(1, RATE, 4000);
   std::string text = "RIFF....WAVEfmt this is not an Ogg Vorbis stream at all";
   Bytes foreign(text.begin(), text.end());
   Bytes headers_cut(ogg.begin(), ogg.begin() + 200);
   Bytes shifted(ogg.begin() + 1, ogg.end());
   struct {
      const char *what;
      Bytes data;
   } cases[] = {{"empty", {}},
                {"foreign", foreign},
                {"cut inside the headers", headers_cut},
                {"first byte missing", shifted}};
   for (auto &c : cases)
      EXPECT_EQ(ogg_open_memory(c.data.data(), c.data.size()), nullptr) << c.what;
   EXPECT_EQ(ogg_open_memory(nullptr, 0), nullptr);
   ogg_destroy(nullptr);
}

TEST(OggStream, DecodesMonoAndStereoIntoSixteenBitSamples)
{
   struct {
      int channels;
      int stereo;
      int bytes;
   } cases[] = {{1, 0, 22050}, {2, 1, 44100}};
   for (auto &c : cases) {
      SCOPED_TRACE(c.channels);
      Bytes ogg = make_ogg(c.channels, RATE, 11025);
      OggMemoryStream *s = ogg_open_memory(ogg.data(), ogg.size());
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->stereo, c.stereo);
      EXPECT_EQ(s->rate, RATE);
      EXPECT_EQ(s->section, -1);
      Decoded d(ogg);
      ASSERT_NE(d.spl, nullptr);
      EXPECT_EQ(d.spl->bits, 16);
      EXPECT_EQ(d.spl->stereo, c.stereo);
      EXPECT_EQ(d.spl->freq, RATE);
      EXPECT_EQ(d.spl->len, 11025UL);
      EXPECT_EQ(static_cast<int>(d.spl->len) * (c.stereo ? 4 : 2), c.bytes);
      // The tone reaches the sample's end, each channel in its place: 440 Hz on the left and
      // 660 Hz on the right make 110 and 165 rising crossings in the last quarter second.
      EXPECT_NEAR(rising_crossings(d.spl, 0, 11025 / 2, 11025), 110, 2);
      if (c.stereo) {
         EXPECT_NEAR(rising_crossings(d.spl, 1, 11025 / 2, 11025), 165, 2);
      }
      ogg_destroy(s);
   }
}

TEST(OggStream, ConvertsAgainToAnIdenticalSampleFromTheStart)
{
   Bytes ogg = make_ogg(2, RATE, 5000);
   OggMemoryStream *s = ogg_open_memory(ogg.data(), ogg.size());
   ASSERT_NE(s, nullptr);
   SAMPLE *first = ogg_to_sample(s);
   ASSERT_NE(first, nullptr);
   EXPECT_EQ(ov_pcm_tell(&s->vf), 0);
   SAMPLE *second = ogg_to_sample(s);
   ASSERT_NE(second, nullptr);
   ASSERT_EQ(first->len, second->len);
   EXPECT_EQ(std::memcmp(first->data, second->data, first->len * 4), 0);
   destroy_sample(first);
   destroy_sample(second);
   ogg_destroy(s);
}

TEST(OggStream, AMissingPageLeavesSilenceAtTheEndOfTheAnnouncedLength)
{
   Bytes ogg = make_ogg(1, RATE, 44100);
   std::vector<size_t> starts = page_starts(ogg);
   ASSERT_GE(starts.size(), 6u);
   size_t gap = starts.size() / 2;
   Bytes holed(ogg.begin(), ogg.begin() + starts[gap]);
   holed.insert(holed.end(), ogg.begin() + starts[gap + 1], ogg.end());
   Decoded d(holed);
   ASSERT_NE(d.spl, nullptr);
   EXPECT_EQ(d.spl->len, 44100UL);
   EXPECT_EQ(word_at(d.spl, 44099), 0x8000);
   EXPECT_NE(word_at(d.spl, 44100 / 4), 0x8000);
}

TEST(OggStream, AStreamLongerThanItsDataKeepsItsLengthWithASilentTail)
{
   // The last page's granule position is what the stream announces as its length.
   Bytes ogg = make_ogg(1, RATE, 3000);
   announce_length(ogg, 5000);
   Decoded d(ogg);
   ASSERT_NE(d.spl, nullptr);
   EXPECT_EQ(d.spl->len, 5000UL);
   EXPECT_NE(word_at(d.spl, 2000), 0x8000);
   for (int i = 4500; i < 5000; i++)  // beyond the last block, whose padding is no longer cut
      ASSERT_EQ(word_at(d.spl, i), 0x8000) << i;
}

TEST(OggStream, DataCutShortDecodesItsCompletePages)
{
   Bytes ogg = make_ogg(2, RATE, 22050);
   std::vector<size_t> starts = page_starts(ogg);
   Bytes cut(ogg.begin(), ogg.begin() + starts[starts.size() / 2] + 100);
   Decoded d(cut);
   ASSERT_NE(d.spl, nullptr);
   EXPECT_GT(d.spl->len, 2048UL);
   EXPECT_LT(d.spl->len, 22050UL);
}

// A later link of a chained stream is decoded only when the first is done: the stream opens and
// its first link decodes, and then the error. A sample cut short there is dropped, not kept with
// a silent tail.
TEST(OggStream, ADecodeErrorOtherThanAMissingPageGivesNoSample)
{
   Bytes bad_codebooks = make_ogg(1, RATE, 3000, 2);
   // A byte of its codebooks, which still read as headers but set up no decoder (OV_EBADLINK).
   damage_page(bad_codebooks, 1, 250);
   struct {
      const char *what;
      Bytes second_link;
   } cases[] = {
      {"a later link whose codebooks are damaged", bad_codebooks},
      // Stereo frames do not fit the mono sample's last two bytes (OV_EINVAL).
      {"a later link in stereo, an odd number of frames long", make_ogg(2, RATE, 3001, 2)},
   };
   for (auto &c : cases) {
      SCOPED_TRACE(c.what);
      Bytes chained = make_ogg(1, RATE, 5000, 1);
      chained.insert(chained.end(), c.second_link.begin(), c.second_link.end());
      OggMemoryStream *s = ogg_open_memory(chained.data(), chained.size());
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(ov_streams(&s->vf), 2);
      EXPECT_EQ(ogg_to_sample(s), nullptr);
      ogg_destroy(s);
   }
}

TEST(OggStream, AnAnnouncedLengthOfNothingOrBeyondReasonGivesNoSample)
{
   ogg_int64_t lengths[] = {0, 1LL << 31, 1LL << 40};
   for (ogg_int64_t length : lengths) {
      SCOPED_TRACE(length);
      Bytes ogg = make_ogg(1, RATE, 3000);
      announce_length(ogg, length);
      OggMemoryStream *s = ogg_open_memory(ogg.data(), ogg.size());
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(ogg_to_sample(s), nullptr);
      ogg_destroy(s);
   }
}

// A stream over ten bytes at position pos, for the callbacks alone.
OggMemoryStream stream_at(const unsigned char *buffer, int pos)
{
   OggMemoryStream s = {};
   s.start = buffer;
   s.pos = buffer + pos;
   s.size = 10;
   return s;
}

TEST(OggStream, MemoryReadCopiesWholeElementsOnly)
{
   const unsigned char buffer[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
   struct {
      int pos;
      size_t size, count, result;
      int copied;
   } cases[] = {{0, 4, 3, 2, 8},  // 10 bytes left: two whole elements of 4
                {7, 4, 3, 0, 0},  // 3 bytes left: not one
                {0, 1, 10, 10, 10}, {2, 4, 2, 2, 8}, {10, 1, 1, 0, 0},
                {0, 5, 2, 2, 10},   {4, 0, 3, 3, 0}};
   for (auto &c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "pos " << c.pos << " size " << c.size << " count " << c.count);
      OggMemoryStream s = stream_at(buffer, c.pos);
      unsigned char dest[16];
      std::memset(dest, 0xee, sizeof dest);
      EXPECT_EQ(memory_read(dest, c.size, c.count, &s), c.result);
      EXPECT_EQ(memory_tell(&s), c.pos + c.copied);
      EXPECT_EQ(std::memcmp(dest, buffer + c.pos, c.copied), 0);
      EXPECT_EQ(dest[c.copied], 0xee);
   }
}

TEST(OggStream, MemorySeekStaysWithinTheData)
{
   const unsigned char buffer[10] = {};
   struct {
      int pos;
      ogg_int64_t offset;
      int whence, result, then;
   } cases[] = {
      {4, 0, SEEK_END, 0, 10},         {4, 1, SEEK_END, -1, 4},           {4, -10, SEEK_END, 0, 0},
      {4, -11, SEEK_END, -1, 4},       {4, -4, SEEK_CUR, 0, 0},           {4, -5, SEEK_CUR, -1, 4},
      {4, 6, SEEK_CUR, 0, 10},         {4, 7, SEEK_CUR, -1, 4},           {4, 10, SEEK_SET, 0, 10},
      {4, 11, SEEK_SET, -1, 4},        {4, -1, SEEK_SET, -1, 4},          {4, 2, 3, -1, 4},
      {4, 1LL << 62, SEEK_CUR, -1, 4}, {4, -(1LL << 62), SEEK_SET, -1, 4}};
   for (auto &c : cases) {
      SCOPED_TRACE(testing::Message() << "offset " << c.offset << " whence " << c.whence);
      OggMemoryStream s = stream_at(buffer, c.pos);
      EXPECT_EQ(memory_seek(&s, c.offset, c.whence), c.result);
      EXPECT_EQ(memory_tell(&s), c.then);
   }
   OggMemoryStream s = stream_at(buffer, 7);
   EXPECT_EQ(memory_close(&s), 0);
   EXPECT_EQ(memory_tell(&s), 0);
}

}  // namespace
