// quit_request.cpp -- the flag that every way of ending the game from outside raises.
#include "shell/quit_request.h"

static_assert(ATOMIC_INT_LOCK_FREE == 2, "a signal handler may only touch a lock-free flag");

std::atomic<int> quit_requested(0);

void request_quit()
{
   quit_requested = 1;
}
