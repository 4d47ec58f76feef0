// input.h -- the keyboard services the screens share: emptying the key buffer, waiting for keys.
#pragma once
#include <initializer_list>

// Empties the key buffer so that no earlier press counts as an answer. Safe while the keyboard
// thread is adding keys.
void flush_keys();

// Spins until all the keys (KEY_* scancodes) are up at the same time, reading the library's key
// array afresh on every pass, or until the game is asked to quit from outside; the keyboard and
// timer threads run on meanwhile.
void wait_keys_up(std::initializer_list<int> scancodes);
