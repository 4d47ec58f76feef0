// settings.h -- the user settings and the high score, kept in "fh.dat" between runs.
#pragma once

// --- Settings (16 bytes on disk, see files.h for where: four little-endian 32-bit ints) ---
extern int windowed;      // non-zero = windowed display, 0 = full screen
extern int sound_volume;  // effects volume, 0..250 in steps of 25 from the options page
extern int music_volume;  // music volume, 0..250 in steps of 25 from the options page
extern int high_score;    // best score so far

// The values a first start plays with: windowed, effects 200, music 100, a best score of 500.
void use_default_settings();

// Reads the settings file into the four values; 1 when the file could be read, else 0 (a
// value read before a failure may have changed).
// A short file fills only the low bytes it has; bytes past 16 are ignored.
int load_settings();

// Writes the four values to the settings file; when that cannot be done, nothing is reported and
// the file keeps what it held.
void save_settings();
