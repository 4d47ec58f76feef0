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

// The library's own handlers for these signals would end the program at once, without saving:
// these take their place. A request that comes again while the game is ending changes nothing.
static void on_signal(int)
{
   request_quit();
}

void listen_for_quit_requests()
{
   struct sigaction action = {};
   action.sa_handler = on_signal;
   sigemptyset(&action.sa_mask);
   for (int signal : {SIGTERM, SIGINT, SIGHUP})
      sigaction(signal, &action, nullptr);
   set_close_button_callback(request_quit);
}
