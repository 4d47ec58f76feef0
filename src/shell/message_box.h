// message_box.h -- a message on the desktop before the graphics library has started, and the
// terminal that the game's other messages go to.
#pragma once
#include <string>

// Shows the text in a box on the desktop and waits for OK, as the library's own message does
// (through xmessage), but without starting the library, whose start opens an empty window of its
// own behind the box. Nothing happens without a display.
void show_message_box(const std::string &text);

// Joins the terminal the game was started from, on a system that starts a windowed program
// without one (Windows), so that the usage and the reasons of a failed start reach it. Nothing
// changes where the program's output goes elsewhere already (a file, a pipe).
void join_starting_terminal();
