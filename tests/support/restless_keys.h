// restless_keys.h -- a player who holds arrow keys at random: each combination of the four for
// 1 to 40 ticks, from its own random sequence so that the game's rand() draws stay the game's.
#pragma once
#include <allegro.h>
#include <random>

class RestlessKeys {
public:
   explicit RestlessKeys(unsigned seed) : random_(seed) {}

   // Called once before every tick.
   void step()
   {
      if (ticks_left_-- > 0)
         return;
      const int held = std::uniform_int_distribution<int>(0, 15)(random_);
      key[KEY_UP] = held & 1;
      key[KEY_DOWN] = (held >> 1) & 1;
      key[KEY_LEFT] = (held >> 2) & 1;
      key[KEY_RIGHT] = (held >> 3) & 1;
      ticks_left_ = std::uniform_int_distribution<int>(1, 40)(random_);
   }

   // Lets go of every arrow.
   static void release() { key[KEY_UP] = key[KEY_DOWN] = key[KEY_LEFT] = key[KEY_RIGHT] = 0; }

private:
   std::mt19937 random_;
   int ticks_left_ = 0;
};
