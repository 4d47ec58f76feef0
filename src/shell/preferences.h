// preferences.h -- what the player chose beyond the options page: "mirefen.cfg", in the library's
// config format, read once at start-up and never written, with the command line overriding it
// for one run. Each layout has defaults of its own: the build tree plays as the game was first
// made, the installed game turns on what players of today expect.
#pragma once
#include <string>

// --- Choices that belong to no service below the screens ---
extern int danger_cue;   // 1: the player shows the time it has stood on marked ground
extern int volume_bars;  // 1: the options page shows each volume as a bar of steps
extern int pad_help;     // 1: the HUD's help names the pad's controls while a pad is played with

// One command-line choice for this run: `option` is the option without its dashes ("scale",
// "no-rest", "key"), `value` its value ("" for a switch). False, with the reason, when no
// preference has this option, or it wants a value it did not get, or the value is bad.
bool choose_for_this_run(const std::string &option, const std::string &value, std::string &problem);

// What the option takes, for messages ("desktop or 640x480"); "" when there is no such option.
std::string option_values(const std::string &option);

// Whether the option is a switch (taking no value), such as "rest" and "no-rest".
bool is_switch(const std::string &option);

// Forgets this run's choices (the command line is read once; tests read it again).
void forget_choices_for_this_run();

// Sets every preference: the layout's default, then the file at `path` (when there is one),
// then this run's choices. A line of the file that cannot be used is logged and skipped.
void load_preferences(const char *path);

// The options, their values and defaults (the installed game's, or the build tree's), for the
// usage.
std::string preferences_usage(bool installed);
