// input.h -- the keyboard services the screens share: emptying the key buffer, waiting for keys.
#pragma once

// Empties the key buffer so that no earlier press counts as an answer. Safe while the keyboard
// thread is adding keys.
void flush_keys();

// Spins until the key (a KEY_* scancode) is up, reading the library's key array afresh on every
// pass; the keyboard and timer threads run on meanwhile.
void wait_key_up(int scancode);
