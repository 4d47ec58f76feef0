// spawn.h -- the actors that enter a game: the first frog, then frogs from the edges, bouncers
// from the right and mark animations on marked tiles.
#pragma once

// The waits of a new game before its first new frog and its first bouncer.
void start_spawn_timers();

// The level's first frog, somewhere inside the map.
void create_first_frog();

// The new actors of a tick, each drawing its random numbers in a fixed order.
void create_frog();
void create_bouncer();
void create_mark_animation();
