// ogg_fixture.h -- small Ogg Vorbis streams made in memory with libvorbisenc, for sound tests.
#pragma once
#include <ogg/ogg.h>
#include <vector>

typedef std::vector<unsigned char> Bytes;

// A tone of the given frames per channel (440 Hz left, 660 Hz right) in pages of about 1024
// frames: one logical stream with the given serial number. Concatenating two with different
// serials gives a chained stream.
Bytes make_ogg(int channels, int rate, int frames, int serial = 1);

// Byte offsets of the Ogg pages in data, followed by the end of the last one.
std::vector<size_t> page_starts(const Bytes &data);

// Makes the last page announce a stream length of frames (its granule position), with a valid
// checksum again.
void announce_length(Bytes &data, ogg_int64_t frames);

// Flips the bits of the byte at offset (from the page's start) in the given page, and sets the
// page's checksum again so that the damage reaches the decoder.
void damage_page(Bytes &data, size_t page, size_t offset);
