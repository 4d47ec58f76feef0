// quit_request_linux.cpp -- ending the game from outside: signals, the close button, Ctrl+Alt+End.
#include "shell/quit_request.h"
#include <allegro.h>
#include <csignal>
#include <initializer_list>
#include <pthread.h>

// The library's own handlers for these signals would end the program at once, without saving:
// these take their place. A request that comes again while the game is ending changes nothing.
static void on_signal(int)
{
   request_quit();
}

static sigset_t quit_signals()
{
   sigset_t signals;
   sigemptyset(&signals);
   for (int signal : {SIGTERM, SIGINT, SIGHUP})
      sigaddset(&signals, signal);
   return signals;
}

// Threads started meanwhile (the library's) inherit the held set, so a signal can only reach the
// program through this thread once it lets them through.
void hold_quit_requests()
{
   const sigset_t signals = quit_signals();
   pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void let_quit_requests_through()
{
   const sigset_t signals = quit_signals();
   pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

void listen_for_quit_requests()
{
   struct sigaction action = {};
   action.sa_handler = on_signal;
   sigemptyset(&action.sa_mask);
   for (int signal : {SIGTERM, SIGINT, SIGHUP})
      sigaction(signal, &action, nullptr);
   set_close_button_callback(request_quit);
   let_quit_requests_through();
}

// A signal's handler returns at once and the system waits for the program to end: nothing waits
// on the save.
void quit_request_answered()
{
}
