// live_system.h -- the library as the live tests run on it: the timer, the mixer (ALSA's null
// device under with_display.py), a 640x480 window in 8-bit colour and the keyboard.
#pragma once
#include <allegro.h>
#include <cstdio>

// Brings the library up; false, with the reason on stderr, when there is no display. A test that
// ended the library (a whole run of the program does) brings it up again with this.
inline bool start_live_system()
{
   if (allegro_init() != 0 || install_timer() != 0) {
      std::fprintf(stderr, "live tests: no Allegro system (is there a display?)\n");
      return false;
   }
   set_color_depth(8);
   reserve_voices(64, 0);
   if (install_sound(DIGI_AUTODETECT, MIDI_NONE, NULL) != 0)
      std::fprintf(stderr, "live tests: no sound: %s\n", allegro_error);
   if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) {
      std::fprintf(stderr, "live tests: no display: %s\n", allegro_error);
      return false;
   }
   install_keyboard();
   return true;
}
