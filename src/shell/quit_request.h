// quit_request.h -- ending the game from outside: on Linux a signal (SIGTERM at logout, SIGINT,
// SIGHUP), on Windows a console's Ctrl+C or Ctrl+Break, its closing, or the end of the session;
// everywhere the window's close button (Alt+F4 on Windows), or Ctrl+Alt+End, for which the
// library raises SIGTERM on Linux. Each only raises a flag; the main loop and every wait look at
// it, and the game then ends in order, saving its settings and high score.
#pragma once
#include <atomic>

extern std::atomic<int> quit_requested;  // raised from a signal handler or a library thread

// Raises the flag: what every way of asking does, from any thread.
void request_quit();

// Holds the three signals back from the first line of the program on: until the game's own
// handlers are in place, a signal would meet the library's half-made handlers, or none, and end
// the program at once, without its shutdown. A signal held back waits.
void hold_quit_requests();

// Catches the signals and the close button, then lets any signal that waited through: it raises
// the flag at once. After the library has started, which sets up handlers of its own for some of
// the signals.
void listen_for_quit_requests();

// Lets the held signals through to their default actions: a run that has nothing to save ends at
// once (a replay checked or drawn without a display).
void let_quit_requests_through();

// The game has saved what it keeps, on its way out. A session that ends on Windows ends the
// program as soon as the request is answered, so the answer waits (a while) for this.
void quit_request_answered();
