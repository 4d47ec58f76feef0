// input.h -- every input device merged in one place: the keyboard with the game's own keys and
// the player's extra ones, and the pad. The screens ask in the game's own keys (KEY_LEFT, KEY_ESC,
// ...): whether one is held, and the presses in the order they came. What a pad button means
// depends on the screen, which tells this service where the player is. A tick of play reads the
// game's keys once, at its start; that reading is what a replay keeps, and what playing one back
// hands the game instead of the devices.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

// The actions a player may give keys of their own, each standing for one of the game's keys.
enum Action {
   ACTION_LEFT,        // KEY_LEFT
   ACTION_RIGHT,       // KEY_RIGHT
   ACTION_UP,          // KEY_UP
   ACTION_DOWN,        // KEY_DOWN
   ACTION_BACK,        // KEY_ESC: pause in a game, back on the menu
   ACTION_CONFIRM,     // KEY_SPACE (and ENTER on the menu)
   ACTION_SCREENSHOT,  // KEY_F1
   ACTION_COUNT
};

// A press that no key makes: "back" as the pad means it on the menu. On the main page it goes to
// QUIT as ESC does; on the options page, where ESC does nothing, it leaves the page as BACK does.
const int MENU_BACK = 127;  // the library's KEY_MAX: above every scancode, a byte as replays keep

// Where the player is: what the pad's buttons mean there.
enum InputPlace {
   IN_SPLASH,     // south, east, start skip (SPACE / ESC)
   IN_MENU,       // the stick and d-pad choose, south or start activate, east goes back (MENU_BACK)
   IN_PLAY,       // the stick and d-pad walk, start pauses
   IN_PAUSE,      // south or start play on, east or back quit
   IN_GAME_OVER,  // the stick and d-pad walk, south or start leave
   IN_THANKS      // south, east, start end the card
};

// --- The player's extra keys (0: none); the game's own keys always work beside them ---
extern int extra_key[ACTION_COUNT];

// The action's name in the preferences ("left", ..., "screenshot").
const char *action_name(int action);

// The action by its name in the preferences ("left", ..., "screenshot"); -1 if none.
int action_from_name(const std::string &name);

// The scancode by its name in the preferences ("A", "F2", "PAD_0", "SPACE"; any case); 0 if
// none. The list is in key_names().
int key_from_name(const std::string &name);

// Every key name that key_from_name knows, separated by spaces, for the usage and the manual.
std::string key_names();

// Gives the action an extra key. False, with the reason, when the key is the game's own key or
// another action's extra key: one key means one thing.
bool bind_extra_key(int action, int scancode, std::string &problem);

// Forgets every extra key.
void clear_extra_keys();

// Tells the service where the player is now. A pad's button held as the place changes does
// nothing in the new place until it has been let go.
void set_input_place(int place);

// Reads every device: the key buffer into the presses, the pad's events. Called once per logic
// step and on every pass of a wait, on the main thread.
void poll_input();

// Whether the game's key is held: by itself, by the action's extra key, or by the pad here. During
// a tick of play the keys play reads held (see tick_key_bit) answer as they were at its start;
// playing back, as the recording has them.
bool key_held(int scancode);

// Whether the last press came from a pad rather than the keyboard.
bool pad_in_use();

// True when a press is waiting to be read.
bool press_waiting();

// The next press as the game's key (an extra key as its action's key; any other key as itself;
// MENU_BACK), or 0 when none is waiting.
int next_press();

// Entering a new screen: forgets every press made so far, and every key or button held now
// does nothing more here until it has been let go once, so that its repeats cannot act on a
// screen the player did not press it on.
void flush_keys();

// Spins until none of the game's keys is held (by the keyboard, an extra key or the pad), reading
// the devices afresh on every pass, or until the game is asked to quit from outside; the keyboard
// and timer threads run on meanwhile. Playing back, the keys of a tick count as let go: the
// recorded player let go of them before the next tick, whenever that was.
void wait_keys_up(std::initializer_list<int> scancodes);

// --- A tick of play: what it read, recorded and played back ---

// What the game read from the devices in ticks of play, in the game's own keys whatever the
// device: ticks in a row that found the same keys held, and the presses that reached the first of
// them, in the order they came. A game's input is a list of runs, so that a game left paused for
// hours takes no more room than a minute of it.
struct InputRun {
   unsigned char held;                  // the keys' bits (tick_key_bit)
   unsigned count;                      // ticks in the run, at least 1
   std::vector<unsigned char> presses;  // the game's keys, reaching the run's first tick
};

// The ticks that the runs hold.
inline size_t ticks_in(const std::vector<InputRun> &input)
{
   size_t ticks = 0;
   for (const InputRun &run : input)
      ticks += run.count;
   return ticks;
}

// The bit of InputRun::held that stands for the game's key: LEFT, RIGHT, UP, DOWN, ESC and SPACE,
// the keys play reads held; 0 for any other key, which reads as the devices hold it.
int tick_key_bit(int scancode);

// A tick of play begins: the game's keys are read once and answer so for the whole tick, so that
// no key seen up at one step is seen down at the next. Recording, the tick is kept; playing back,
// the next recorded tick is what the game reads instead.
void begin_input_tick();
void end_input_tick();

// Keeps every tick from now on at the end of `input`, with the presses that reached the game since
// the tick before; null stops.
void record_input(std::vector<InputRun> *input);

// From now on the game reads the ticks of `input`, one a tick, and never the devices, which are
// left to the person watching; null stops. Past the last tick nothing is held or pressed.
void play_back_input(const std::vector<InputRun> *input);

// Ticks begun since the playback started.
size_t ticks_played_back();

// For the person watching a game played back: whether they hold the game's key, and their next
// press (0: none). What they do never reaches the game.
bool watcher_key_held(int scancode);
int next_watcher_press();
