// input.cpp -- the keyboard, the player's extra keys and the pad merged in one place.
#include "shell/input.h"
#include <allegro.h>
#include <cctype>
#include <chrono>
#include <deque>
#include "shell/pad.h"
#include "shell/quit_request.h"
#include "shell/state.h"

int extra_key[ACTION_COUNT] = {};

static_assert(MENU_BACK == KEY_MAX, "the pad's back on the menu is a press that no key makes");

static const int ACTION_KEYS[ACTION_COUNT] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN,
                                              KEY_ESC,  KEY_SPACE, KEY_F1};
static const char *const ACTION_NAMES[ACTION_COUNT] = {"left", "right",   "up",        "down",
                                                       "back", "confirm", "screenshot"};

// Modifier keys are left out: the library puts no press of theirs in the key buffer, so the menu
// would never hear them.
struct KeyName {
   const char *name;
   int scancode;
};
// A table, several keys a row.
// clang-format off
static const KeyName KEY_NAMES[] = {
   {"A", KEY_A}, {"B", KEY_B}, {"C", KEY_C}, {"D", KEY_D}, {"E", KEY_E}, {"F", KEY_F},
   {"G", KEY_G}, {"H", KEY_H}, {"I", KEY_I}, {"J", KEY_J}, {"K", KEY_K}, {"L", KEY_L},
   {"M", KEY_M}, {"N", KEY_N}, {"O", KEY_O}, {"P", KEY_P}, {"Q", KEY_Q}, {"R", KEY_R},
   {"S", KEY_S}, {"T", KEY_T}, {"U", KEY_U}, {"V", KEY_V}, {"W", KEY_W}, {"X", KEY_X},
   {"Y", KEY_Y}, {"Z", KEY_Z}, {"0", KEY_0}, {"1", KEY_1}, {"2", KEY_2}, {"3", KEY_3},
   {"4", KEY_4}, {"5", KEY_5}, {"6", KEY_6}, {"7", KEY_7}, {"8", KEY_8}, {"9", KEY_9},
   {"PAD_0", KEY_0_PAD}, {"PAD_1", KEY_1_PAD}, {"PAD_2", KEY_2_PAD}, {"PAD_3", KEY_3_PAD},
   {"PAD_4", KEY_4_PAD}, {"PAD_5", KEY_5_PAD}, {"PAD_6", KEY_6_PAD}, {"PAD_7", KEY_7_PAD},
   {"PAD_8", KEY_8_PAD}, {"PAD_9", KEY_9_PAD}, {"PAD_SLASH", KEY_SLASH_PAD},
   {"PAD_ASTERISK", KEY_ASTERISK}, {"PAD_MINUS", KEY_MINUS_PAD}, {"PAD_PLUS", KEY_PLUS_PAD},
   {"PAD_DEL", KEY_DEL_PAD}, {"PAD_ENTER", KEY_ENTER_PAD}, {"F1", KEY_F1}, {"F2", KEY_F2},
   {"F3", KEY_F3}, {"F4", KEY_F4}, {"F5", KEY_F5}, {"F6", KEY_F6}, {"F7", KEY_F7}, {"F8", KEY_F8},
   {"F9", KEY_F9}, {"F10", KEY_F10}, {"F11", KEY_F11}, {"F12", KEY_F12}, {"ESC", KEY_ESC},
   {"TILDE", KEY_TILDE}, {"MINUS", KEY_MINUS}, {"EQUALS", KEY_EQUALS},
   {"BACKSPACE", KEY_BACKSPACE}, {"TAB", KEY_TAB}, {"OPENBRACE", KEY_OPENBRACE},
   {"CLOSEBRACE", KEY_CLOSEBRACE}, {"ENTER", KEY_ENTER}, {"SEMICOLON", KEY_COLON},
   {"QUOTE", KEY_QUOTE}, {"BACKSLASH", KEY_BACKSLASH}, {"COMMA", KEY_COMMA}, {"PERIOD", KEY_STOP},
   {"SLASH", KEY_SLASH}, {"SPACE", KEY_SPACE}, {"INSERT", KEY_INSERT}, {"DEL", KEY_DEL},
   {"HOME", KEY_HOME}, {"END", KEY_END}, {"PGUP", KEY_PGUP}, {"PGDN", KEY_PGDN},
   {"LEFT", KEY_LEFT}, {"RIGHT", KEY_RIGHT}, {"UP", KEY_UP}, {"DOWN", KEY_DOWN},
};
// clang-format on

// The library's own buffer holds 64 presses; so does this one, which the presses pass through.
static const size_t MOST_PRESSES = 64;
static std::deque<int> presses;  // the game's keys, oldest first

// Keys held when the screen was entered: they do nothing here until they have been let go.
static bool held_before[KEY_MAX];

static int input_place = IN_SPLASH;

// --- A tick of play (see begin_input_tick) ---
// The keys play reads held, in the order of InputRun's bits.
static const int TICK_KEYS[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_ESC, KEY_SPACE};
static bool in_tick = false;
static unsigned char tick_held = 0;  // the tick keys' bits, as the tick began
static std::vector<InputRun> *recording = nullptr;
static std::vector<unsigned char> presses_between_ticks;  // recording: they go with the next tick
static const std::vector<InputRun> *playback = nullptr;
static size_t played_back = 0;
static size_t playback_run = 0, tick_of_run = 0;  // where the playback stands in its runs
static std::deque<int> watcher_presses;           // playing back, the devices' presses go here

// What each pad control stands for in each place, as the game's key (0: nothing there).
static const int PAD_MEANING[][PAD_CONTROLS] = {
   // left, right, up, down, south, east, start, back
   {0, 0, 0, 0, KEY_SPACE, KEY_ESC, KEY_ESC, KEY_F1},                                 // splash
   {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_SPACE, MENU_BACK, KEY_SPACE, KEY_F1},  // menu
   {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, 0, 0, KEY_ESC, KEY_F1},                    // play
   {0, 0, 0, 0, KEY_SPACE, KEY_ESC, KEY_SPACE, KEY_ESC},                              // pause
   {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_SPACE, 0, KEY_SPACE, KEY_F1},          // game over
   {0, 0, 0, 0, KEY_ESC, KEY_ESC, KEY_ESC, KEY_F1},                                   // thanks
};

// On the menu a direction held on the pad comes again and again, as a held key does.
typedef std::chrono::steady_clock Clock;
static const Clock::duration REPEAT_DELAY = std::chrono::milliseconds(500);
static const Clock::duration REPEAT_EVERY = std::chrono::milliseconds(50);

static bool pad_held_before[PAD_CONTROLS];  // held when the screen was entered, not let go since
static bool pad_silenced[PAD_CONTROLS];     // held when the place changed, not let go since
static Clock::time_point next_repeat[PAD_CONTROLS];

static bool from_pad = false;  // where the last press came from

const char *action_name(int action)
{
   return ACTION_NAMES[action];
}

int action_from_name(const std::string &name)
{
   for (int action = 0; action < ACTION_COUNT; action++)
      if (name == ACTION_NAMES[action])
         return action;
   return -1;
}

static std::string upper(std::string text)
{
   for (char &c : text)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
   return text;
}

int key_from_name(const std::string &name)
{
   const std::string wanted = upper(name);
   for (const KeyName &k : KEY_NAMES)
      if (wanted == k.name)
         return k.scancode;
   return 0;
}

std::string key_names()
{
   std::string names;
   for (const KeyName &k : KEY_NAMES)
      names += std::string(names.empty() ? "" : " ") + k.name;
   return names;
}

static const char *name_of_key(int scancode)
{
   for (const KeyName &k : KEY_NAMES)
      if (k.scancode == scancode)
         return k.name;
   return "?";
}

// The action whose own or extra key this is; -1 for a key of no action, and for no key at all
// (0), which every action without an extra key holds.
static int action_of_key(int scancode)
{
   if (scancode == 0)
      return -1;
   for (int action = 0; action < ACTION_COUNT; action++)
      if (scancode == ACTION_KEYS[action] || scancode == extra_key[action])
         return action;
   return scancode == KEY_ENTER ? ACTION_CONFIRM : -1;
}

bool bind_extra_key(int action, int scancode, std::string &problem)
{
   const int taken_by = action_of_key(scancode);
   if (taken_by == action && scancode != extra_key[action])
      return true;  // the action's own key: it works already
   if (taken_by >= 0 && taken_by != action) {
      problem =
         std::string(name_of_key(scancode)) + " is already the key for " + ACTION_NAMES[taken_by];
      return false;
   }
   extra_key[action] = scancode;
   return true;
}

void clear_extra_keys()
{
   for (int &scancode : extra_key)
      scancode = 0;
}

static bool is_direction(int control)
{
   return control <= PAD_DOWN;
}

// A button means something else in every other place (start pauses in play and plays on in the
// pause; south activates on the title and leaves the game-over screen), so one held while the
// place changes does nothing in the new place until it has been let go, or it would act there
// for the press it was in the last. A direction is the arrow wherever it means anything, and
// walks on as a held arrow key does.
void set_input_place(int place)
{
   if (place != input_place)
      for (int control = 0; control < PAD_CONTROLS; control++)
         pad_silenced[control] =
            pad_silenced[control] || (!is_direction(control) && pad_held(control));
   input_place = place;
}

// An extra key reads as its action's key; every other key as itself.
static int as_game_key(int scancode)
{
   for (int action = 0; action < ACTION_COUNT; action++)
      if (extra_key[action] != 0 && scancode == extra_key[action])
         return ACTION_KEYS[action];
   return scancode;
}

// A press in the middle of a tick: the tick has a run of its own, for the press goes with it.
static void record_press_in_tick(unsigned char game_key)
{
   if (recording->back().count > 1) {
      const unsigned char held = recording->back().held;
      recording->back().count--;
      recording->push_back({held, 1, {}});
   }
   recording->back().presses.push_back(game_key);
}

// Recording, a press goes with the tick it came in, or with the next one when it came between two.
static void add_press(int game_key)
{
   if (playback) {
      if (watcher_presses.size() < MOST_PRESSES)
         watcher_presses.push_back(game_key);
      return;
   }
   if (presses.size() >= MOST_PRESSES)
      return;
   presses.push_back(game_key);
   if (recording && in_tick)
      record_press_in_tick(static_cast<unsigned char>(game_key));
   else if (recording)
      presses_between_ticks.push_back(static_cast<unsigned char>(game_key));
}

// The library's clear_keybuf() guards its buffer with a plain counter that the keyboard thread
// changes too, without a real lock: a key arriving during the call can leave the counter off by
// one, and from then on every press is dropped. keypressed() and readkey() only move the reader's
// end of the ring buffer, so reading through them from this thread is safe. A press of a key held
// since the screen was entered is one of its repeats, and is dropped.
static void read_key_buffer()
{
   while (keypressed()) {
      const int scancode = readkey() >> 8;
      from_pad = false;
      if (scancode > 0 && scancode < KEY_MAX && held_before[scancode])
         continue;
      add_press(as_game_key(scancode));
   }
}

// After the buffer has been read, so that a repeat that came before the key was let go is
// dropped with the others.
static void forget_keys_let_go()
{
   for (int scancode = 0; scancode < KEY_MAX; scancode++)
      if (held_before[scancode] && !key[scancode])
         held_before[scancode] = false;
}

// A control pressed since the last poll is a press; on the menu a direction held on comes again
// after a delay. A control held since the screen was entered, or the place changed, does nothing
// until let go.
static void read_pad_presses()
{
   const Clock::time_point now = Clock::now();
   for (int control = 0; control < PAD_CONTROLS; control++) {
      const bool down = pad_held(control);
      const bool fresh = pad_pressed(control);  // so let go since the last poll, however briefly
      const int meaning = PAD_MEANING[input_place][control];
      pad_held_before[control] = pad_held_before[control] && down && !fresh;
      pad_silenced[control] = pad_silenced[control] && down && !fresh;
      const bool quiet = pad_held_before[control] || pad_silenced[control];
      if (fresh) {
         from_pad = true;
         next_repeat[control] = now + REPEAT_DELAY;
         if (meaning && !quiet)
            add_press(meaning);
      } else if (down && meaning && is_direction(control) && input_place == IN_MENU && !quiet &&
                 now >= next_repeat[control]) {
         next_repeat[control] = now + REPEAT_EVERY;
         add_press(meaning);
      }
   }
}

void poll_input()
{
   pump_pads();
   read_key_buffer();
   forget_keys_let_go();
   read_pad_presses();
}

static bool pad_holds(int scancode)
{
   for (int control = 0; control < PAD_CONTROLS; control++)
      if (PAD_MEANING[input_place][control] == scancode && pad_held(control) &&
          !pad_silenced[control])
         return true;
   return false;
}

static bool device_key_held(int scancode)
{
   if (key[scancode] || pad_holds(scancode))
      return true;
   const int action = action_of_key(scancode);
   return action >= 0 && extra_key[action] != 0 && key[extra_key[action]];
}

int tick_key_bit(int scancode)
{
   for (size_t i = 0; i < sizeof TICK_KEYS / sizeof TICK_KEYS[0]; i++)
      if (TICK_KEYS[i] == scancode)
         return 1 << i;
   return 0;
}

bool key_held(int scancode)
{
   const int bit = tick_key_bit(scancode);
   if (bit && (in_tick || playback))
      return tick_held & bit;
   return device_key_held(scancode);
}

bool pad_in_use()
{
   return from_pad;
}

bool press_waiting()
{
   if (!playback)
      read_key_buffer();  // a press that came since the step's poll
   return !presses.empty();
}

int next_press()
{
   if (!press_waiting())
      return 0;
   const int game_key = presses.front();
   presses.pop_front();
   return game_key;
}

void flush_keys()
{
   presses.clear();
   if (recording && !in_tick)
      presses_between_ticks.clear();
   if (playback)
      return;  // the devices are the watcher's
   while (keypressed())
      readkey();
   for (int scancode = 0; scancode < KEY_MAX; scancode++)
      held_before[scancode] = key[scancode] != 0;
   for (int control = 0; control < PAD_CONTROLS; control++)
      pad_held_before[control] = pad_held(control);
}

// The devices themselves, even in the middle of a tick. Playing back, the game's keys are the
// recording's, which let go of them before the next tick.
static bool any_held(std::initializer_list<int> scancodes)
{
   for (int scancode : scancodes)
      if (!(playback && tick_key_bit(scancode)) && device_key_held(scancode))
         return true;
   return false;
}

void wait_keys_up(std::initializer_list<int> scancodes)
{
   while (any_held(scancodes) && !quit_requested) {
      poll_input();
      idle_turn();
   }
}

// The next recorded tick, as the devices would have given it; nothing past the last.
static void hand_out_recorded_tick()
{
   tick_held = 0;
   if (playback_run < playback->size()) {
      const InputRun &run = (*playback)[playback_run];
      tick_held = run.held;
      for (size_t i = 0; tick_of_run == 0 && i < run.presses.size(); i++)
         if (presses.size() < MOST_PRESSES)
            presses.push_back(run.presses[i]);
      if (++tick_of_run >= run.count) {
         playback_run++;
         tick_of_run = 0;
      }
   }
   played_back++;
}

void begin_input_tick()
{
   in_tick = true;
   if (playback) {
      hand_out_recorded_tick();
      return;
   }
   tick_held = 0;
   for (int key_of_tick : TICK_KEYS)
      if (device_key_held(key_of_tick))
         tick_held |= tick_key_bit(key_of_tick);
   if (recording) {
      if (presses_between_ticks.empty() && !recording->empty() &&
          recording->back().held == tick_held)
         recording->back().count++;
      else
         recording->push_back({tick_held, 1, presses_between_ticks});
      presses_between_ticks.clear();
   }
}

void end_input_tick()
{
   in_tick = false;
}

void record_input(std::vector<InputRun> *input)
{
   recording = input;
   presses_between_ticks.clear();
}

void play_back_input(const std::vector<InputRun> *input)
{
   playback = input;
   played_back = 0;
   playback_run = tick_of_run = 0;
   tick_held = 0;
   presses.clear();
   watcher_presses.clear();
}

size_t ticks_played_back()
{
   return played_back;
}

bool watcher_key_held(int scancode)
{
   return device_key_held(scancode);
}

int next_watcher_press()
{
   read_key_buffer();
   if (watcher_presses.empty())
      return 0;
   const int game_key = watcher_presses.front();
   watcher_presses.pop_front();
   return game_key;
}
