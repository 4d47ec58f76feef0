// gif.cpp -- animated GIF files of 8-bit pictures, encoded by giflib into memory and written whole.
#include "shell/gif.h"
#include <gif_lib.h>
#include <vector>
#include "shell/files.h"

static GifFileType *gif = nullptr;
static std::vector<unsigned char> encoded;
static bool spoilt = false;

static int take_bytes(GifFileType *, const GifByteType *bytes, int size)
{
   encoded.insert(encoded.end(), bytes, bytes + size);
   return size;
}

// The application extension that browsers and viewers read as "loop for ever".
static bool loop_for_ever()
{
   static const GifByteType NETSCAPE[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
   static const GifByteType ALWAYS[] = {1, 0, 0};  // sub-block 1: repeat count 0, for ever
   return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
          EGifPutExtensionBlock(gif, sizeof NETSCAPE, NETSCAPE) == GIF_OK &&
          EGifPutExtensionBlock(gif, sizeof ALWAYS, ALWAYS) == GIF_OK &&
          EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool start_gif(int width, int height, const RGB *palette)
{
   encoded.clear();
   spoilt = false;
   int error = 0;
   gif = EGifOpen(nullptr, take_bytes, &error);
   if (!gif)
      return false;
   EGifSetGifVersion(gif, true);
   ColorMapObject *colours = GifMakeMapObject(PAL_SIZE, nullptr);
   if (!colours) {
      spoilt = true;
      return false;
   }
   // The palette's 0..63 levels as the library itself widens them to 0..255.
   for (int i = 0; i < PAL_SIZE; i++)
      colours->Colors[i] = {static_cast<GifByteType>(_rgb_scale_6[palette[i].r]),
                            static_cast<GifByteType>(_rgb_scale_6[palette[i].g]),
                            static_cast<GifByteType>(_rgb_scale_6[palette[i].b])};
   const bool started =
      EGifPutScreenDesc(gif, width, height, 8, 0, colours) == GIF_OK && loop_for_ever();
   GifFreeMapObject(colours);
   spoilt = !started;
   return started;
}

bool add_gif_frame(BITMAP *picture, int centiseconds)
{
   if (!gif || spoilt)
      return false;
   GraphicsControlBlock timing = {};
   timing.DisposalMode = DISPOSE_DO_NOT;
   timing.DelayTime = centiseconds;
   timing.TransparentColor = NO_TRANSPARENT_COLOR;
   GifByteType extension[4];
   const size_t size = EGifGCBToExtension(&timing, extension);
   bool added =
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), extension) == GIF_OK &&
      EGifPutImageDesc(gif, 0, 0, picture->w, picture->h, false, nullptr) == GIF_OK;
   for (int y = 0; added && y < picture->h; y++)
      added = EGifPutLine(gif, picture->line[y], picture->w) == GIF_OK;
   spoilt = !added;
   return added;
}

bool finish_gif(const std::string &path, std::string &problem)
{
   int error = 0;
   const bool closed = gif && EGifCloseFile(gif, &error) == GIF_OK;
   gif = nullptr;
   bool written = false;
   if (spoilt || !closed)
      problem = "the GIF could not be made";
   else if (!(written = write_whole_file(path, encoded.data(), encoded.size())))
      problem = "cannot write " + path;
   std::vector<unsigned char>().swap(encoded);
   return written;
}
