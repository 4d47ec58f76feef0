// level.h -- what level set-up lets its tests change.
#pragma once
#include "map/map.h"

// The check that rejects a new map; every generated map passes the real one, so tests put one
// in its place to see rejected maps built anew.
extern int (*map_has_pockets)(CMap &map);
