// level.h -- setting up a level in parts: the tools that have no screen build one without its
// picture, and tests choose which new maps are thrown away.
#pragma once
#include "map/map.h"

// Answers 1 when a freshly generated map must be thrown away and built anew.
typedef int (*MapRejection)(CMap &map);

// The game's own rejection: a map with open cells that cannot be reached.
int map_has_pockets(CMap &map);

// The player, a map that `rejects` lets pass (built anew as often as it takes) and the first
// frog, with their log lines; no picture, no fade, no sound.
void build_level(MapRejection rejects);

// The whole level start, with another rejection than the game's own.
void start_level_rejecting(MapRejection rejects);
