// message_box.h -- a message on the desktop before the graphics library has started.
#pragma once
#include <string>

// Shows the text in a box on the desktop and waits for OK, as the library's own message does
// (through xmessage), but without starting the library, whose start opens an empty window of its
// own behind the box. Nothing happens without a display.
void show_message_box(const std::string &text);
