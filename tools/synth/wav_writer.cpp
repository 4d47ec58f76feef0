// wav_writer.cpp -- writes rendered PCM as a little-endian 16-bit WAV file.
#include "synth.h"

#include <fstream>

namespace {

// Serialises a Pcm buffer as a 44-byte header followed by the samples, with each number passing
// through helpers that emit the low byte first whatever the host's byte order.
void put_u32(std::ofstream &out, uint32_t value)
{
   for (int i = 0; i < 4; i++)
      out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

void put_u16(std::ofstream &out, uint16_t value)
{
   out.put(static_cast<char>(value & 0xff));
   out.put(static_cast<char>(value >> 8));
}

}  // namespace

void write_wav(const std::string &path, const Pcm &pcm)
{
   std::ofstream out(path, std::ios::binary | std::ios::trunc);
   if (!out)
      throw std::runtime_error("cannot write " + path);
   uint32_t data_bytes = static_cast<uint32_t>(pcm.samples.size() * 2);
   // Bytes per frame across all channels, so stereo gives 4.
   uint16_t block = static_cast<uint16_t>(pcm.channels * 2);
   out.write("RIFF", 4);
   // The RIFF size excludes its own tag and size field, hence 44 - 8 = 36.
   put_u32(out, 36 + data_bytes);
   out.write("WAVEfmt ", 8);
   put_u32(out, 16);
   put_u16(out, 1);  // PCM
   put_u16(out, static_cast<uint16_t>(pcm.channels));
   put_u32(out, synth_rate);
   put_u32(out, synth_rate * block);
   put_u16(out, block);
   put_u16(out, 16);
   out.write("data", 4);
   put_u32(out, data_bytes);
   for (int16_t sample : pcm.samples)
      put_u16(out, static_cast<uint16_t>(sample));
   // Flushing here exposes buffered write errors that the destructor would swallow.
   if (!out.flush())
      throw std::runtime_error("cannot write " + path);
}
