// ogg_stream.h -- decoding Ogg Vorbis data held in memory into 16-bit Allegro samples.
#pragma once
#include <allegro.h>
#include <vorbis/vorbisfile.h>

// One buffer being decoded. The buffer is borrowed, never copied, and must outlive the stream.
struct OggMemoryStream {
   const unsigned char *start;  // first byte of the Ogg data
   const unsigned char *pos;    // read position, start..start + size
   int size;                    // bytes of data
   OggVorbis_File vf;           // libvorbisfile's decoder state
   int section;                 // logical bitstream reported by ov_read; -1 before the first read
   int stereo;                  // 0 for one channel, non-zero for two or more
   int rate;                    // sampling rate in Hz
};

// The stream's libvorbisfile callbacks (the datasource is the OggMemoryStream itself).
size_t memory_read(void *dest, size_t size, size_t count, void *stream);  // whole elements only
int memory_seek(void *stream, ogg_int64_t offset, int whence);            // -1 outside the data
int memory_close(void *stream);                                           // rewinds; frees nothing
long memory_tell(void *stream);

// Opens data as an Ogg Vorbis stream; none when it is not one (nothing stays allocated).
OggMemoryStream *ogg_open_memory(const void *data, int size);

// Decodes the whole stream into a new 16-bit sample owned by the caller; none on failure. The
// stream is rewound before and after, so it can be converted again.
SAMPLE *ogg_to_sample(OggMemoryStream *stream);

// Closes and frees the stream; accepts none.
void ogg_destroy(OggMemoryStream *stream);
