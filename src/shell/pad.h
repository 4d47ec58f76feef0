// pad.h -- game pads, through SDL's game controller API alone (no SDL window, sound or timer):
// its mapping database names the buttons by position on every kind of pad, and it sees pads come
// and go. Any pad connected controls the game; together they are one player. Read on the main
// thread only, by pump_pads.
#pragma once

// The controls the game reads, by position: south is A on one maker's pads and a cross on
// another's.
enum PadControl {
   PAD_LEFT,  // d-pad or left stick
   PAD_RIGHT,
   PAD_UP,
   PAD_DOWN,
   PAD_SOUTH,  // the face buttons
   PAD_EAST,
   PAD_START,  // start / menu
   PAD_BACK,   // back / select / view
   PAD_CONTROLS
};

// --- Preferences ---
extern int pads_wanted;    // 1: pads are read
extern int pad_dead_zone;  // percent of the stick's travel that still counts as resting

// Starts SDL's controller subsystem, without SDL's own signal handlers (the game's handle ending
// from outside). Logs one line when it cannot start; the game then plays without pads.
void start_pads();

// Closes every pad and the subsystem.
void stop_pads();

// Takes in what SDL has seen since the last call: pads that came (logged with their names) or
// went (they let go of everything at once), and the state of every control.
void pump_pads();

// Whether any connected pad holds the control, as of the last pump, or pressed it since the pump
// before, however briefly.
bool pad_held(int control);

// Whether a pad pressed the control since the pump before the last: a press shorter than the time
// between two pumps counts, and so does a second pad's press while the first holds it.
bool pad_pressed(int control);
