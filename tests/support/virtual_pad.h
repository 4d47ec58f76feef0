// virtual_pad.h -- a game pad made by SDL itself for a test: SDL's real mapping and event path
// run for it, with no device. Needs the game's pads started (start_pads); it is seen at the next
// pump_pads.
#pragma once
#include <SDL2/SDL.h>

class VirtualPad {
public:
   explicit VirtualPad(const char *name = "Virtual test pad")
   {
      SDL_VirtualJoystickDesc desc = {};
      desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
      desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
      desc.naxes = SDL_CONTROLLER_AXIS_MAX;
      desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
      desc.name = name;
      const int index = SDL_JoystickAttachVirtualEx(&desc);
      joystick_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
   }
   ~VirtualPad() { unplug(); }
   VirtualPad(const VirtualPad &) = delete;
   VirtualPad &operator=(const VirtualPad &) = delete;

   bool attached() const { return joystick_ != nullptr; }

   void button(SDL_GameControllerButton which, bool down)
   {
      SDL_JoystickSetVirtualButton(joystick_, which, down);
   }
   void axis(SDL_GameControllerAxis which, int value)
   {
      SDL_JoystickSetVirtualAxis(joystick_, which, static_cast<Sint16>(value));
   }
   // Its values reach SDL's state (the game's pump does this too).
   static void update() { SDL_JoystickUpdate(); }

   // Pulled out: SDL reports it gone.
   void unplug()
   {
      if (!joystick_)
         return;
      const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
      SDL_JoystickClose(joystick_);
      joystick_ = nullptr;
      for (int i = 0; i < SDL_NumJoysticks(); i++)
         if (SDL_JoystickGetDeviceInstanceID(i) == id)
            SDL_JoystickDetachVirtual(i);
   }

private:
   SDL_Joystick *joystick_;
};
