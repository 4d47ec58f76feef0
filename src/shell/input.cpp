// input.cpp -- the keyboard services the screens share.
#include "shell/input.h"
#include <allegro.h>
#include "shell/quit_request.h"
#include "shell/state.h"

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

// key[] is volatile: every pass reads what the keyboard thread has written.
static bool any_down(std::initializer_list<int> scancodes)
{
   for (int scancode : scancodes)
      if (key[scancode])
         return true;
   return false;
}

void wait_keys_up(std::initializer_list<int> scancodes)
{
   while (any_down(scancodes) && !quit_requested)
      idle_turn();
}
