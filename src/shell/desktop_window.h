// desktop_window.h -- the monitors of the desktop, and the library's window made a borderless full
// screen over one of them: the only code that talks to the windowing system itself (X, or
// Windows), below the display service.
#pragma once

// A monitor's place on the desktop, in pixels.
struct MonitorArea {
   int x, y, width, height;
};

// The monitor the game is on: the one holding the centre of the game's window while that is on
// the desktop, else the primary monitor, else the first. On X the list comes from RandR, else from
// Xinerama; without either the whole X screen is the one monitor. On Windows it is the monitor
// that the system says the window is on. False when the library has no X display (another system
// driver): there are no monitors to choose from.
bool monitor_of_the_game(MonitorArea &monitor);

// Lets the library open its window at the monitor's size. Windows keeps a framed window within
// the screen, and the library opens every window framed: the game's may be larger until it loses
// its frame. Nothing to do on X. Before the mode is opened.
void allow_window_of_monitor_size();

// Makes the library's window, just opened at the monitor's size, cover that monitor: moved to its
// origin without a border. On X it is asked full screen of the window manager, which then draws
// no border around it; without a window manager nothing else would give it the keyboard, so it
// takes the focus. The request ends with the window: a manager forgets the state of a window that
// the library takes off the screen to open another mode. On Windows the window's own style loses
// its frame and the window covers the monitor; no display mode changes.
void cover_monitor(const MonitorArea &monitor);

// The room, in pixels, that a window of the game may take on the desktop, for the largest scale
// that fits: on Windows the work area of the game's monitor (the taskbar left out), on X the whole
// desktop. False when it is not known.
bool desktop_room(int &width, int &height);
