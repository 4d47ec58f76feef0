// pad.cpp -- game pads through SDL's game controller API.
#include "shell/pad.h"
#include <SDL2/SDL.h>
#include <cmath>
#include <string>
#include <vector>
#include "shell/log.h"

int pads_wanted = 0;
int pad_dead_zone = 25;

static const double AXIS_RANGE = 32767.0;
static const double DIAGONAL = 0.38;  // sin 22.5 degrees: the stick's eight directions

// One connected pad. A stick axis that rests far from the centre when the pad arrives (a trigger
// reported as a stick, a worn stick) is not trusted until it has been seen near the centre.
struct Pad {
   SDL_GameController *controller;
   SDL_JoystickID id;
   std::string name;
   bool x_trusted, y_trusted;
   double x = 0, y = 0;               // the stick, as of the last event or pump...
   bool pointing[PAD_DOWN + 1] = {};  // ...and the directions it gave
   bool pushed[PAD_CONTROLS] = {};    // its buttons, as of the last event or pump
};

// The buttons the game reads, by the control they are.
struct Button {
   SDL_GameControllerButton button;
   PadControl control;
};
static const Button BUTTONS[] = {
   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_RIGHT},
   {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_UP},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DOWN},
   {SDL_CONTROLLER_BUTTON_A, PAD_SOUTH},        {SDL_CONTROLLER_BUTTON_B, PAD_EAST},
   {SDL_CONTROLLER_BUTTON_START, PAD_START},    {SDL_CONTROLLER_BUTTON_BACK, PAD_BACK},
};

static bool started = false;
static std::vector<Pad> pads;
static bool held[PAD_CONTROLS];      // as of the last pump, or pressed since the one before
static bool pressed[PAD_CONTROLS];   // went down since the pump before the last
static bool was_down[PAD_CONTROLS];  // the state the last pump found, taps left out

// The bytes in a UTF-8 sequence that starts with this byte; 0 for a byte no sequence starts with.
static int sequence_length(unsigned char lead)
{
   if (lead < 0x80)
      return 1;
   if ((lead >> 5) == 0x6)
      return 2;
   if ((lead >> 4) == 0xE)
      return 3;
   return (lead >> 3) == 0x1E ? 4 : 0;
}

// The name as the log may hold it: a pad names itself, in any bytes it likes. Valid UTF-8 is
// kept; every other byte, and every control character, is shown as '?'.
static std::string printable(const char *name)
{
   std::string shown;
   const unsigned char *p = reinterpret_cast<const unsigned char *>(name ? name : "");
   while (*p) {
      const int length = sequence_length(*p);
      bool valid = length > 1 || (length == 1 && *p >= ' ' && *p != 0x7F);
      for (int i = 1; valid && i < length; i++)
         valid = (p[i] >> 6) == 0x2;
      if (valid)
         shown.append(reinterpret_cast<const char *>(p), length);
      else
         shown += '?';
      p += valid ? length : 1;
   }
   return shown;
}

void start_pads()
{
   SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
   // SDL has no window of its own to have the focus: the game's window is the library's.
   SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
   if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
      log_message("  *** pads unavailable: %s", printable(SDL_GetError()).c_str());
      return;
   }
   started = true;
}

void stop_pads()
{
   if (!started)
      return;
   for (const Pad &pad : pads)
      SDL_GameControllerClose(pad.controller);
   pads.clear();
   for (int control = 0; control < PAD_CONTROLS; control++)
      held[control] = pressed[control] = was_down[control] = false;
   SDL_Quit();  // SDL serves the pads alone: all of it goes, its desktop bus connection too
   started = false;
}

static double axis(const Pad &pad, SDL_GameControllerAxis which)
{
   return SDL_GameControllerGetAxis(pad.controller, which) / AXIS_RANGE;
}

static bool resting(double value)
{
   return std::fabs(value) <= pad_dead_zone / 100.0;
}

static void add_pad(int device)
{
   SDL_GameController *controller = SDL_GameControllerOpen(device);
   if (!controller)
      return;
   Pad pad{controller, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)),
           printable(SDL_GameControllerName(controller)), false, false};
   for (const Pad &known : pads)
      if (known.id == pad.id) {
         SDL_GameControllerClose(controller);  // opened once already
         return;
      }
   pad.x_trusted = resting(axis(pad, SDL_CONTROLLER_AXIS_LEFTX));
   pad.y_trusted = resting(axis(pad, SDL_CONTROLLER_AXIS_LEFTY));
   pads.push_back(pad);
   log_message("    pad connected: %s", pad.name.c_str());
}

static void remove_pad(SDL_JoystickID id)
{
   for (auto it = pads.begin(); it != pads.end(); ++it)
      if (it->id == id) {
         log_message("    pad disconnected: %s", it->name.c_str());
         SDL_GameControllerClose(it->controller);
         pads.erase(it);
         return;
      }
}

static bool button(const Pad &pad, SDL_GameControllerButton which)
{
   return SDL_GameControllerGetButton(pad.controller, which) != 0;
}

// The stick counts once it leaves a round dead zone, in whichever of its eight directions.
static void read_stick(Pad &pad, double x, double y, bool directions[PAD_CONTROLS])
{
   pad.x_trusted = pad.x_trusted || resting(x);
   pad.y_trusted = pad.y_trusted || resting(y);
   x = pad.x_trusted ? x : 0.0;
   y = pad.y_trusted ? y : 0.0;
   const double length = std::sqrt(x * x + y * y);
   if (length <= pad_dead_zone / 100.0)
      return;
   directions[PAD_LEFT] = x / length < -DIAGONAL;
   directions[PAD_RIGHT] = x / length > DIAGONAL;
   directions[PAD_UP] = y / length < -DIAGONAL;
   directions[PAD_DOWN] = y / length > DIAGONAL;
}

static void read_pad(Pad &pad, bool down[PAD_CONTROLS])
{
   pad.x = axis(pad, SDL_CONTROLLER_AXIS_LEFTX);
   pad.y = axis(pad, SDL_CONTROLLER_AXIS_LEFTY);
   bool now[PAD_CONTROLS] = {};
   read_stick(pad, pad.x, pad.y, now);
   for (int d = 0; d <= PAD_DOWN; d++)
      pad.pointing[d] = now[d];
   for (const Button &b : BUTTONS) {
      pad.pushed[b.control] = button(pad, b.button);
      now[b.control] = now[b.control] || pad.pushed[b.control];
   }
   for (int control = 0; control < PAD_CONTROLS; control++)
      down[control] = down[control] || now[control];
}

static Pad *pad_with_id(SDL_JoystickID id)
{
   for (Pad &pad : pads)
      if (pad.id == id)
         return &pad;
   return nullptr;
}

static void press(int control)
{
   pressed[control] = held[control] = true;
}

// The stick between two pumps: a direction it gave, even for a moment, is a press.
static void move_stick(Pad &pad, SDL_GameControllerAxis which, Sint16 value)
{
   if (which == SDL_CONTROLLER_AXIS_LEFTX)
      pad.x = value / AXIS_RANGE;
   else if (which == SDL_CONTROLLER_AXIS_LEFTY)
      pad.y = value / AXIS_RANGE;
   else
      return;
   bool now[PAD_CONTROLS] = {};
   read_stick(pad, pad.x, pad.y, now);
   for (int d = 0; d <= PAD_DOWN; d++) {
      if (now[d] && !pad.pointing[d])
         press(d);
      pad.pointing[d] = now[d];
   }
}

// A button between two pumps. A press is a button going down from up as the pad last stood: an
// event that comes after a pump has already found the button down is not a second one.
static void push_button(Pad &pad, Uint8 which, bool down)
{
   for (const Button &b : BUTTONS)
      if (b.button == which) {
         if (down && !pad.pushed[b.control])
            press(b.control);
         pad.pushed[b.control] = down;
      }
}

// A press let go again before this pump shows only in SDL's events: it counts as held for this
// one pump, so that the step reading it sees a press shorter than a step.
static void take_event(const SDL_Event &event)
{
   if (event.type == SDL_CONTROLLERDEVICEADDED) {
      add_pad(event.cdevice.which);
   } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
      remove_pad(event.cdevice.which);
   } else if (event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP) {
      if (Pad *pad = pad_with_id(event.cbutton.which))
         push_button(*pad, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
   } else if (event.type == SDL_CONTROLLERAXISMOTION) {
      if (Pad *pad = pad_with_id(event.caxis.which))
         move_stick(*pad, static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value);
   }
}

void pump_pads()
{
   if (!started)
      return;
   for (int control = 0; control < PAD_CONTROLS; control++)
      pressed[control] = held[control] = false;
   SDL_Event event;
   while (SDL_PollEvent(&event))
      take_event(event);
   bool down[PAD_CONTROLS] = {};
   for (Pad &pad : pads)
      read_pad(pad, down);
   for (int control = 0; control < PAD_CONTROLS; control++) {
      pressed[control] = pressed[control] || (down[control] && !was_down[control]);
      held[control] = held[control] || down[control];
      was_down[control] = down[control];
   }
}

bool pad_held(int control)
{
   return held[control];
}

bool pad_pressed(int control)
{
   return pressed[control];
}
