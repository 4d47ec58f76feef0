// danger.cpp -- the player's warning on marked ground: a flashing glow and a meter.
#include "play/danger.h"
#include <algorithm>
#include "play/game.h"
#include "shell/archive.h"
#include "shell/preferences.h"
#include "shell/state.h"

static const int SLOWEST_FLASH = 20;  // ticks a glow comes and goes in at the first tick...
static const int FASTEST_FLASH = 4;   // ...and at the last
static const int METER_W = 14, METER_H = 4;
static const int METER_ABOVE = 22;  // the meter's top above the player's position: over its head

// Colours picked from the game palette by their look, so that the art may change its indices.
static int glow_colour()
{
   return bestfit_color(game_palette(), 63, 60, 50);  // pale yellow
}

// The meter's fill is a clear water blue, a colour found nowhere on the figure under it, nor in
// the ooze or the moss around it, so that it never reads as part of the hood; its empty track is
// the same blue unlit, so that the meter shows from its first tick as a gauge, not as a black slab.
static int meter_colour()
{
   return bestfit_color(game_palette(), 22, 41, 47);
}

static int meter_track_colour()
{
   return bestfit_color(game_palette(), 11, 24, 32);
}

bool danger_shown()
{
   return danger_cue && player && marked_ticks > 0 && player->get_death_timer() == 0;
}

// Faster as the count nears death; on for the first half of each flash.
static bool glowing()
{
   const int period = SLOWEST_FLASH - (SLOWEST_FLASH - FASTEST_FLASH) * marked_ticks / MARKED_DEATH;
   return timer_ticks % period < period / 2;
}

// A ring a pixel wide: the figure drawn over it leaves only its edge.
static void draw_glow(BITMAP *dest)
{
   static const int AROUND[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
   const int colour = glow_colour();
   for (const auto &d : AROUND)
      player->draw_silhouette(dest, d[0], d[1], colour);
}

static void draw_meter(BITMAP *dest)
{
   const int x = static_cast<int>(player->x) + 1;
   const int y = std::max(0, static_cast<int>(player->y) - METER_ABOVE);
   const int filled = (METER_W - 2) * marked_ticks / MARKED_DEATH;
   solid_mode();
   rect(dest, x, y, x + METER_W - 1, y + METER_H - 1, 0);
   rectfill(dest, x + 1, y + 1, x + METER_W - 2, y + METER_H - 2, meter_track_colour());
   if (filled > 0)
      rectfill(dest, x + 1, y + 1, x + filled, y + METER_H - 2, meter_colour());
   drawing_mode(DRAW_MODE_TRANS, NULL, 0, 0);
}

void draw_player_in_danger(BITMAP *dest)
{
   if (glowing())
      draw_glow(dest);
   player->draw(dest);
   draw_meter(dest);
}
