// ogg_fixture.h -- small Ogg Vorbis streams made in memory with libvorbisenc, for sound tests.
#pragma once
#include <vector>

typedef std::vector<unsigned char> Bytes;

// A tone of the given frames per channel (440 Hz left, 660 Hz right) in pages of about 1024
// frames: one logical stream with the given serial number. Concatenating two with different
// serials gives a chained stream.
Bytes make_ogg(int channels, int rate, int frames, int serial = 1);
