// desktop_window.h -- the monitors of the X desktop, and the library's window made a borderless
// full screen over one of them: the only code that talks to X itself, below the display service.
#pragma once

// A monitor's place on the X screen, in pixels.
struct MonitorArea {
   int x, y, width, height;
};

// The monitor the game is on: the one holding the centre of the game's window while that is on
// the desktop, else the primary monitor, else the first. The list comes from RandR, else from
// Xinerama; without either the whole X screen is the one monitor. False when the library has no
// X display (another system driver): there are no monitors to choose from.
bool monitor_of_the_game(MonitorArea &monitor);

// Makes the library's window, just opened at the monitor's size, cover that monitor: moved to its
// origin, and asked full screen of the window manager, which then draws no border around it.
// Without a window manager nothing else would give it the keyboard, so it takes the focus. The
// request ends with the window: a manager forgets the state of a window that the library takes
// off the screen to open another mode.
void cover_monitor(const MonitorArea &monitor);
