// state.cpp -- the game states and the two 20 ms clocks.
#include "shell/state.h"
#include <allegro.h>
#include "shell/log.h"

// Holds the program-wide clocks and game state, along with the small functions that advance,
// change and log them.
std::atomic<int> logic_ticks(0);
std::atomic<int> timer_ticks(0);
int game_state = NO_STATE;
int rest_when_idle = 0;

// Indexed by GameState value, so the order must follow the enum.
static const char *const STATE_NAMES[] = {"n/a", "TITLE", "GOTO_TITLE", "PLAY", "QUIT"};

void tick_callback()
{
   logic_ticks++;
   timer_ticks++;
}

void set_game_state(int state)
{
   game_state = state;
   log_message("\n Switching state to %s", STATE_NAMES[state]);
}

void idle_turn()
{
   if (rest_when_idle)
      rest(1);
}
