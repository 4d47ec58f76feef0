// input.cpp -- the keyboard services the screens share.
#include "shell/input.h"
#include <allegro.h>

// The library's clear_keybuf() guards the buffer with a plain counter that the keyboard thread
// changes too, without a real lock: a key arriving during the call can leave the counter off by
// one, and from then on every press is dropped and keypressed() never answers true again.
// keypressed() and readkey() only move the reader's end of the ring buffer, so draining through
// them from this thread is safe.
void flush_keys()
{
   while (keypressed())
      readkey();
}

void wait_key_up(int scancode)
{
   // key[] is volatile: every pass reads what the keyboard thread has written.
   while (key[scancode])
      ;
}
