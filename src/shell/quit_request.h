// quit_request.h -- ending the game from outside: a signal (SIGTERM at logout, SIGINT, SIGHUP), the
// window's close button, or Ctrl+Alt+End, for which the library raises SIGTERM. Each only raises a
// flag; the main loop and every wait look at it, and the game then ends in order, saving its
// settings and high score.
#pragma once
#include <atomic>

extern std::atomic<int> quit_requested;  // raised from a signal handler or a library thread

// Catches the signals and the close button; after the library has started, which sets up
// handlers of its own for some of the signals.
void listen_for_quit_requests();
