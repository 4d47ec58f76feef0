// quit_request_windows.cpp -- ending the game from outside on Windows: the console's Ctrl+C,
// Ctrl+Break and closing, the end of the session, and the window's close button (Alt+F4 too).
#include "shell/quit_request.h"
#include <allegro.h>
#include <winalleg.h>

// Windows ends a program a few seconds (5 by default) after it has told it that the session or
// its console is ending, and at once when the answer comes back: the answer waits for the save,
// but never past that time.
static const DWORD LONGEST_SAVE_WAIT_MS = 4000;
static const DWORD SAVE_LOOK_MS = 10;

static std::atomic<int> answered(0);
static bool console_handler_in_place = false;

static void wait_for_the_save()
{
   for (DWORD waited = 0; !answered && waited < LONGEST_SAVE_WAIT_MS; waited += SAVE_LOOK_MS)
      Sleep(SAVE_LOOK_MS);
}

// Called on a thread of its own, that the system starts for the event.
static BOOL WINAPI on_console_event(DWORD event)
{
   request_quit();
   if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
      wait_for_the_save();
   return TRUE;
}

// Called on the library's window thread, before its own handling; 0 answers the message here.
static int on_window_message(HWND, UINT message, WPARAM wparam, LPARAM, int *result)
{
   if (message != WM_ENDSESSION || !wparam)
      return 1;  // a session whose end was called off goes on, and the game with it
   request_quit();
   wait_for_the_save();
   *result = 0;
   return 0;
}

static void catch_console_events(bool caught)
{
   if (caught != console_handler_in_place)
      SetConsoleCtrlHandler(on_console_event, caught ? TRUE : FALSE);
   console_handler_in_place = caught;
}

// A console's events cannot be held back as signals are: from the first line on they raise the
// flag, which the game reads once it is up.
void hold_quit_requests()
{
   catch_console_events(true);
}

void let_quit_requests_through()
{
   catch_console_events(false);
}

void listen_for_quit_requests()
{
   catch_console_events(true);
   set_close_button_callback(request_quit);
   win_set_msg_pre_proc(on_window_message);
}

void quit_request_answered()
{
   answered = 1;
}
