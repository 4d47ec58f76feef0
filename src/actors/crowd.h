// crowd.h -- an actor's nearest neighbour. During an update pass the actors stand in a grid of
// cells that follows them as they move, so that a search looks only at the actors around it and
// a pass costs in proportion to the number of actors, not to its square.
#pragma once
#include "actors/actor.h"

// The actor of `actors` nearest to `a` and closer than 20 pixels, null if none. For every other
// actor o, dx = trunc(trunc(o.x) - a.x) and dy = trunc(trunc(o.y) - a.y); the least
// dx * dx + dy * dy below 400 wins, and of equals the first in list order. While `actors` is
// gathered the grid answers, otherwise a walk over the whole list; both give the same actor.
CActor *nearest_other(const CActor &a, const ActorList &actors);

// Gathers the actors of `list` into the grid for one update pass, in list order. Until the crowd
// disperses, only the actors' own updates may move them (each keeps its place in the grid
// itself), actors may be deleted (each leaves the grid) but not added, and the list keeps its
// order.
void gather_crowd(const ActorList &list);
void disperse_crowd();

// Kept in step by the actors: after each update, with the whole pixel the actor stood on before;
// and as an actor is deleted.
void crowd_moved(const CActor &a, int from_x, int from_y);
void leave_crowd(const CActor &a);
