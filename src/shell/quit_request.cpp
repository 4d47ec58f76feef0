// quit_request.cpp -- ending the game from outside: signals, the close button, Ctrl+Alt+End.
#include "shell/quit_request.h"
#include <allegro.h>
#include <csignal>
#include <initializer_list>

static_assert(ATOMIC_INT_LOCK_FREE == 2, "a signal handler may only touch a lock-free flag");

std::atomic<int> quit_requested(0);

static void request_quit()
{
   quit_requested = 1;
}

// A second signal of the same kind takes its default course, so that a game stuck somewhere can
// still be stopped.
static void on_signal(int)
{
   request_quit();
}

static void on_key(int scancode)
{
   const bool held = (key_shifts & KB_CTRL_FLAG) && (key_shifts & KB_ALT_FLAG);
   if (held && (scancode == KEY_END || scancode == KEY_DEL))
      request_quit();
}

void listen_for_quit_requests()
{
   struct sigaction action = {};
   action.sa_handler = on_signal;
   action.sa_flags = SA_RESETHAND;
   sigemptyset(&action.sa_mask);
   for (int signal : {SIGTERM, SIGINT, SIGHUP})
      sigaction(signal, &action, nullptr);
   set_close_button_callback(request_quit);
}

void listen_for_quit_keys()
{
   three_finger_flag = FALSE;
   keyboard_lowlevel_callback = on_key;
}
