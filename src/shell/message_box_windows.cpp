// message_box_windows.cpp -- the system's message box, and the console of the program that
// started the game: a windowed program starts without one.
#include "shell/message_box.h"
#include <windows.h>
#include <cstdio>
#include "shell/product.h"
#include "shell/wide_text.h"

void show_message_box(const std::string &text)
{
   MessageBoxW(nullptr, wide_text(text).c_str(), wide_text(GAME_NAME).c_str(),
               MB_OK | MB_ICONERROR);
}

// A stream that leads nowhere has no handle; one handed a file or a pipe keeps it.
static bool leads_nowhere(DWORD which)
{
   const HANDLE handle = GetStdHandle(which);
   return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

void join_starting_terminal()
{
   const bool out_nowhere = leads_nowhere(STD_OUTPUT_HANDLE);
   const bool errors_nowhere = leads_nowhere(STD_ERROR_HANDLE);
   if (!(out_nowhere || errors_nowhere) || !AttachConsole(ATTACH_PARENT_PROCESS))
      return;  // started from the desktop, or with both streams going somewhere already
   if (out_nowhere)
      std::freopen("CONOUT$", "w", stdout);
   if (errors_nowhere)
      std::freopen("CONOUT$", "w", stderr);
}
