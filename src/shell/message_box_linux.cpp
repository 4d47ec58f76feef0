// message_box_linux.cpp -- the box through xmessage; a terminal is there from the start or not at
// all.
#include "shell/message_box.h"
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

void show_message_box(const std::string &text)
{
   const char *display = std::getenv("DISPLAY");
   if (!display || !*display)
      return;
   const pid_t child = fork();
   if (child == 0) {
      // The text is one argument of its own: nothing in it is read by a shell.
      execlp("xmessage", "xmessage", "-center", "-buttons", "OK:101", "-default", "OK",
             text.c_str(), static_cast<char *>(nullptr));
      _exit(127);
   }
   if (child > 0)
      waitpid(child, nullptr, 0);
}

// A program started from a terminal has it already.
void join_starting_terminal()
{
}
