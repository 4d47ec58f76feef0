// random.h -- the game's one sequence of random numbers: the runtime library's rand(), seeded once
// at start-up and shared by the whole program, every draw counted, so that a replay can seed it
// again and draw up to where its game began.
#pragma once

// --- The sequence ---
extern unsigned random_seed;             // what it was seeded with
extern unsigned long long random_draws;  // numbers drawn since then

// Seeds the sequence afresh; the count starts again at 0.
void seed_random(unsigned seed);

// The next number of the sequence, rand() itself (0..2147483647: on Windows rand() is glibc's
// sequence, as on Linux), counted. Every random choice of
// the game goes through here.
int random_draw();

// Draws `count` numbers and forgets them: the sequence stands where it stood after as many draws.
void skip_random_draws(unsigned long long count);
