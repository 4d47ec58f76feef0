// playback.h -- a recorded game played back by the game itself, reading the recording's ticks in
// place of the devices: watched in the window, checked without a display, or drawn into an
// animated GIF without a display.
#pragma once
#include <cstdio>
#include <string>
#include "shell/command_line.h"
#include "shell/replay.h"

const int GIF_SECONDS = 10;  // a GIF's stretch when none is asked for: the game's last seconds

// Plays the replay back in the window start-up opened, marked as a replay, until it ends or the
// watcher ends it (see watch_loop). Nothing is recorded meanwhile.
void watch_replay(const Replay &replay);

// Plays the replay through as fast as it goes, the logic alone, and writes one line on `out`
// about the file `name`: its ticks and final score, and whether every checkpoint matched or
// where the game parted from the recording. True when it played as it was recorded.
bool check_replay(const Replay &replay, const std::string &name, FILE *out);

// Draws the pictures of the stretch of the game that `choice` asks for (by default its last
// GIF_SECONDS seconds), one a tick, at `choice.gif_scale` times their size, into the animated GIF
// `choice.gif`, written whole or not at all. False, with what went wrong, when nothing is written.
bool draw_replay_gif(const Replay &replay, const ReplayChoice &choice, std::string &problem);
