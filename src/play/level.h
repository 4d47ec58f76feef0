// level.h -- what level set-up lets its tests change.
#pragma once
#include "map/map.h"

// The first part of start_level: the player, a map without pockets and the first frog, with
// their log lines; no picture, no fade, no sound. For the benchmark, which has no screen.
void build_level();

// The check that rejects a new map; every generated map passes the real one, so tests put one
// in its place to see rejected maps built anew.
extern int (*map_has_pockets)(CMap &map);
