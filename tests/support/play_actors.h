// play_actors.h -- what the play tests share: the keys a game reads, let go of between tests,
// and the live actors of one kind.
#pragma once
#include <allegro.h>
#include <vector>
#include "actors/actor.h"
#include "play/game.h"

const int PLAY_KEYS[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_ESC, KEY_SPACE};

inline void release_play_keys()
{
   for (int k : PLAY_KEYS)
      key[k] = 0;
}

// The actors of this kind, in list order.
inline std::vector<CActor *> of_kind(int kind)
{
   std::vector<CActor *> found;
   for (CActor *a : actors)
      if (a->kind == kind)
         found.push_back(a);
   return found;
}
