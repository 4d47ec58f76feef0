// gif.cpp -- animated GIF files of 8-bit pictures, encoded by giflib into memory and written whole.
#include "shell/gif.h"
#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <vector>
#include "shell/files.h"

static GifFileType *gif = nullptr;
static std::vector<unsigned char> encoded;
static bool spoilt = false;
static BITMAP *shown = nullptr;  // what the frames so far add up to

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

// The rectangle in which the picture differs from what the frames so far show; false when
// nothing does.
static bool changed_part(BITMAP *picture, int &left, int &top, int &right, int &bottom)
{
   left = picture->w, top = picture->h, right = -1, bottom = -1;
   for (int y = 0; y < picture->h; y++) {
      const unsigned char *now = picture->line[y], *before = shown->line[y];
      if (std::memcmp(now, before, picture->w) == 0)
         continue;
      int l = 0, r = picture->w - 1;
      while (now[l] == before[l])
         l++;
      while (now[r] == before[r])
         r--;
      left = std::min(left, l), right = std::max(right, r);
      top = std::min(top, y), bottom = y;
   }
   return bottom >= 0;
}

// A colour the rectangle of the picture does not use, to stand for "as before"; -1 when it uses
// all 256.
static int unused_colour(BITMAP *picture, int left, int top, int right, int bottom)
{
   bool used[PAL_SIZE] = {};
   for (int y = top; y <= bottom; y++)
      for (int x = left; x <= right; x++)
         used[picture->line[y][x]] = true;
   for (int c = 0; c < PAL_SIZE; c++)
      if (!used[c])
         return c;
   return -1;
}

// One frame: the rectangle at (left, top), whose pixels of colour `clear` (when not -1) let the
// frames before it show through.
static bool put_frame(const std::vector<GifPixelType> &pixels, int left, int top, int w, int h,
                      int clear, int centiseconds)
{
   GraphicsControlBlock timing = {};
   timing.DisposalMode = DISPOSE_DO_NOT;
   timing.DelayTime = centiseconds;
   timing.TransparentColor = clear >= 0 ? clear : NO_TRANSPARENT_COLOR;
   GifByteType extension[4];
   const size_t size = EGifGCBToExtension(&timing, extension);
   bool put =
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), extension) == GIF_OK &&
      EGifPutImageDesc(gif, left, top, w, h, false, nullptr) == GIF_OK;
   for (int y = 0; put && y < h; y++)
      put = EGifPutLine(gif, const_cast<GifPixelType *>(&pixels[y * w]), w) == GIF_OK;
   return put;
}

// After the first, a frame holds only the rectangle that changed, and in it what stayed the same
// as one colour that lets the frames before show through: long runs of one colour, which the
// GIF's compression takes in a few codes. A GIF of a game shrinks to a sixth or less.
bool add_gif_frame(BITMAP *picture, int centiseconds)
{
   if (!gif || spoilt)
      return false;
   int left = 0, top = 0, right = picture->w - 1, bottom = picture->h - 1, clear = -1;
   if (!shown) {
      shown = create_bitmap(picture->w, picture->h);
      spoilt = !shown;
   } else if (!changed_part(picture, left, top, right, bottom)) {
      left = top = right = bottom = 0;  // one pixel, which lets the last frame show through
      clear = shown->line[0][0] == 0 ? 1 : 0;
   } else {
      clear = unused_colour(picture, left, top, right, bottom);
   }
   if (spoilt)
      return false;
   const int w = right - left + 1, h = bottom - top + 1;
   std::vector<GifPixelType> pixels(static_cast<size_t>(w) * h);
   for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
         const unsigned char now = picture->line[top + y][left + x];
         const bool as_before = clear >= 0 && now == shown->line[top + y][left + x];
         pixels[y * w + x] = as_before ? clear : now;
      }
   blit(picture, shown, 0, 0, 0, 0, picture->w, picture->h);
   spoilt = !put_frame(pixels, left, top, w, h, clear, centiseconds);
   return !spoilt;
}

bool finish_gif(const std::string &path, std::string &problem)
{
   int error = 0;
   const bool closed = gif && EGifCloseFile(gif, &error) == GIF_OK;
   gif = nullptr;
   if (shown)
      destroy_bitmap(shown);
   shown = nullptr;
   bool written = false;
   if (spoilt || !closed)
      problem = "the GIF could not be made";
   else if (!(written = write_whole_file(path, encoded.data(), encoded.size())))
      problem = "cannot write " + path;
   std::vector<unsigned char>().swap(encoded);
   return written;
}
