// ogg_fixture.cpp -- encodes test tones to Ogg Vorbis in memory.
#include "ogg_fixture.h"
#include <vorbis/vorbisenc.h>
#include <cmath>

// A page's header and body are two separate buffers inside libogg's own storage, so both are
// copied out at once, before the next call on the stream can reuse them.
static void append_page(Bytes &out, const ogg_page &page)
{
   out.insert(out.end(), page.header, page.header + page.header_len);
   out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every block the encoder has ready into pages of out.
static void drain_encoder(vorbis_dsp_state &dsp, vorbis_block &block, ogg_stream_state &os,
                          Bytes &out)
{
   ogg_packet packet;
   ogg_page page;
   // The encoder gives 1 while a whole block is ready and 0 once it needs more samples, so this
   // loop empties it.
   while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // With no packet asked for here, the encoded data goes through the bitrate manager, which
      // hands it back in the loop below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
         ogg_stream_packetin(&os, &packet);
         while (ogg_stream_pageout(&os, &page))
            append_page(out, page);
      }
   }
}

Bytes make_ogg(int channels, int rate, int frames, int serial)
{
   vorbis_info vi;
   vorbis_info_init(&vi);
   vorbis_encode_init_vbr(&vi, channels, rate, 0.1f);
   vorbis_comment vc;
   vorbis_comment_init(&vc);
   vorbis_dsp_state dsp;
   vorbis_analysis_init(&dsp, &vi);
   vorbis_block block;
   vorbis_block_init(&dsp, &block);
   ogg_stream_state os;
   ogg_stream_init(&os, serial);

   Bytes out;
   ogg_packet header, comments, codebooks;
   vorbis_analysis_headerout(&dsp, &vc, &header, &comments, &codebooks);
   ogg_stream_packetin(&os, &header);
   ogg_stream_packetin(&os, &comments);
   ogg_stream_packetin(&os, &codebooks);
   ogg_page page;
   // Flushed so that the three header packets do not share a page with audio: Vorbis needs its
   // audio to begin on a fresh page.
   while (ogg_stream_flush(&os, &page))
      append_page(out, page);

   const int chunk = 1024;
   for (int done = 0; done < frames; done += chunk) {
      // The last chunk may be short: 2500 frames go in as 1024, 1024 and 452.
      int n = frames - done < chunk ? frames - done : chunk;
      float **buffer = vorbis_analysis_buffer(&dsp, n);
      for (int i = 0; i < n; i++)
         for (int c = 0; c < channels; c++)
            buffer[c][i] = 0.5f * std::sin(2 * M_PI * (440 + 220 * c) * (done + i) / rate);
      vorbis_analysis_wrote(&dsp, n);
      drain_encoder(dsp, block, os, out);
      // Short pages, so that even a short fixture has several to cut or drop.
      while (ogg_stream_flush(&os, &page))
         append_page(out, page);
   }
   // Zero frames tell the encoder that the input has ended; it then gives up the blocks it still
   // held and marks the last packet as the end of the stream.
   vorbis_analysis_wrote(&dsp, 0);
   drain_encoder(dsp, block, os, out);
   while (ogg_stream_flush(&os, &page))
      append_page(out, page);

   // The block goes before the encoder state it belongs to, and the info last, as the encoder
   // state refers to it.
   ogg_stream_clear(&os);
   vorbis_block_clear(&block);
   vorbis_dsp_clear(&dsp);
   vorbis_comment_clear(&vc);
   vorbis_info_clear(&vi);
   return out;
}

// Walks from page to page by length alone, so data must begin at a page. A header is 27 bytes, the
// last of which counts the segments; the table after it gives each segment's length. Segments of
// 255 and 10 bytes make a page of 27 + 2 + 265 = 294 bytes. Empty data gives the single offset 0.
std::vector<size_t> page_starts(const Bytes &data)
{
   std::vector<size_t> starts;
   size_t at = 0;
   while (at + 27 <= data.size()) {
      starts.push_back(at);
      int segments = data[at + 26];
      size_t body = 0;
      for (int i = 0; i < segments; i++)
         body += data[at + 27 + i];
      at += 27 + segments + body;
   }
   starts.push_back(at);
   return starts;
}

// Sets the checksum of the page that starts at `at` and ends at `end`.
static void set_checksum(Bytes &data, size_t at, size_t end)
{
   int header_len = 27 + data[at + 26];
   ogg_page page = {&data[at], header_len, &data[at + header_len],
                    static_cast<long>(end - at - header_len)};
   ogg_page_checksum_set(&page);
}

void announce_length(Bytes &data, ogg_int64_t frames)
{
   std::vector<size_t> starts = page_starts(data);
   // The last entry is the end of the data, so the last page starts at the one before it; data
   // must hold at least one page.
   size_t at = starts[starts.size() - 2];
   // The granule position is eight bytes from offset 6, lowest first: 1000 is stored as e8 03 and
   // six zeros.
   for (int i = 0; i < 8; i++)
      data[at + 6 + i] = static_cast<unsigned char>(frames >> (8 * i));
   set_checksum(data, at, starts.back());
}

void damage_page(Bytes &data, size_t page, size_t offset)
{
   // Found before the flip, so that a changed length byte cannot move the page's end. The page
   // number must be below the count of pages.
   std::vector<size_t> starts = page_starts(data);
   data[starts[page] + offset] ^= 0xff;
   set_checksum(data, starts[page], starts[page + 1]);
}
