// stand_in_gfx.h -- a stand-in graphics archive, installed as gfx_data for one test: as many
// objects as the real archive, then DAT_END. Restores the archive it replaced and frees what it
// made when it goes.
#pragma once
#include <allegro.h>
#include <vector>
#include "shell/archive.h"
#include "shell/display.h"

class StandInGfx {
public:
   StandInGfx() : saved_(gfx_data)
   {
      for (int i = 0; i < GFX_COUNT; i++)
         objects_[i] = {nullptr, DAT_DATA, 0, nullptr};
      objects_[GFX_COUNT] = {nullptr, DAT_END, 0, nullptr};
      gfx_data = objects_;
   }
   ~StandInGfx()
   {
      gfx_data = saved_;
      for (BITMAP *b : bitmaps_)
         destroy_bitmap(b);
   }
   StandInGfx(const StandInGfx &) = delete;
   StandInGfx &operator=(const StandInGfx &) = delete;

   // Puts an object the test keeps at index (a font, a palette, a bitmap of its own).
   void put(int index, void *dat) { objects_[index].dat = dat; }

   // A new w x h bitmap cleared to colour at index, freed with the stand-in.
   BITMAP *bitmap(int index, int w, int h, int colour = 0)
   {
      BITMAP *b = spare_bitmap(w, h, colour);
      put(index, b);
      return b;
   }

   // The same outside the archive, for a test's own sprites.
   BITMAP *spare_bitmap(int w, int h, int colour = 0)
   {
      BITMAP *b = create_bitmap(w, h);
      clear_to_color(b, colour);
      bitmaps_.push_back(b);
      return b;
   }

private:
   DATAFILE objects_[GFX_COUNT + 1];
   DATAFILE *saved_;
   std::vector<BITMAP *> bitmaps_;
};

// A back buffer of the real size for one test, cleared to colour; the previous one comes back
// after.
class StandInBuffer {
public:
   explicit StandInBuffer(int colour = 0) : saved_(back_buffer)
   {
      back_buffer = create_bitmap(BUFFER_WIDTH, BUFFER_HEIGHT);
      clear_to_color(back_buffer, colour);
   }
   ~StandInBuffer()
   {
      destroy_bitmap(back_buffer);
      back_buffer = saved_;
   }
   StandInBuffer(const StandInBuffer &) = delete;
   StandInBuffer &operator=(const StandInBuffer &) = delete;

private:
   BITMAP *saved_;
};
