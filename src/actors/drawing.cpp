// drawing.cpp -- putting an actor into the back buffer: shadow first, then its sprite or cell.
#include "actors/actor.h"

static const int SHADOW_COLOUR = 150;  // under the translucent mode: the ground at light level 150
static const int FIRST_DEATH_CELL = 16;  // the player's sheet holds its death after 16 walk cells

// A walker's shadow, narrowed by d on both sides while a frog is up in its hop.
static void draw_walker_shadow(BITMAP *dest, int bx, int by, int d)
{
   line(dest, bx + d + 2, by + 4, bx - d + 14, by + 4, SHADOW_COLOUR);
   line(dest, bx + d + 2, by + 5, bx - d + 14, by + 5, SHADOW_COLOUR);
   line(dest, bx + d + 3, by + 6, bx - d + 13, by + 6, SHADOW_COLOUR);
   line(dest, bx + d + 3, by + 3, bx - d + 13, by + 3, SHADOW_COLOUR);
}

// A bouncer's shadow, half-width w around its ground position.
static void draw_bouncer_shadow(BITMAP *dest, int bx, int by, int w)
{
   line(dest, bx - w + 4, by - 2, bx + w + 6, by - 2, SHADOW_COLOUR);
   line(dest, bx - w + 4, by - 1, bx + w + 6, by - 1, SHADOW_COLOUR);
   line(dest, bx - w + 5, by, bx + w + 5, by, SHADOW_COLOUR);
   line(dest, bx - w + 5, by - 3, bx + w + 5, by - 3, SHADOW_COLOUR);
}

// How far a frog is lifted in its walking cycle; the player does not hop.
static int hop_offset(const CActor &a)
{
   static const int hop[4] = {0, 1, 2, 1};
   return a.kind == FROG ? hop[a.frame & 3] : 0;
}

// The dying player's cells: 16..19 in a loop of 8 ticks each, then 19, 20 and 21 to the end.
static int death_cell(int t)
{
   if (t <= 15)
      return 21;
   if (t <= 31)
      return 20;
   if (t <= 47)
      return 19;
   return FIRST_DEATH_CELL + (3 - (t / 8) % 4);
}

static int walker_cell(const CActor &a)
{
   if (a.kind == PLAYER && a.death_timer != 0)
      return death_cell(a.death_timer);
   return a.frame + WALK_FRAMES * a.facing;
}

// The cell's top left corner stands this far above the walker's position.
static int figure_top(const CActor &a, int by)
{
   return by - hop_offset(a) - 24;
}

static void draw_walker(const CActor &a, BITMAP *dest, int bx, int by)
{
   draw_walker_shadow(dest, bx, by, hop_offset(a));
   masked_blit(a.sprite, dest, ACTOR_CELL_W * walker_cell(a), 0, bx, figure_top(a, by),
               ACTOR_CELL_W, ACTOR_CELL_H);
}

// The shadow is widest (30) on the ground and shrinks to 4 from a height of 130 up.
static int bouncer_shadow_half_width(double height)
{
   const double s = 0.2 * height;
   return s < 26 ? static_cast<int>(30 - s) : 4;
}

static void draw_bouncer(const CActor &a, BITMAP *dest, int bx, int by)
{
   draw_bouncer_shadow(dest, bx, by, bouncer_shadow_half_width(a.height));
   draw_sprite(dest, a.sprite, bx - a.sprite->w / 2, by - a.sprite->h - static_cast<int>(a.height));
}

void CActor::draw_silhouette(BITMAP *dest, int dx, int dy, int colour)
{
   if (!sprite || (kind != PLAYER && kind != FROG))
      return;
   BITMAP *cell =
      create_sub_bitmap(sprite, ACTOR_CELL_W * walker_cell(*this), 0, ACTOR_CELL_W, ACTOR_CELL_H);
   if (!cell)
      return;
   const int by = static_cast<int>(y);
   draw_character_ex(dest, cell, static_cast<int>(x) + dx, figure_top(*this, by) + dy, colour, -1);
   destroy_bitmap(cell);
}

void CActor::draw(BITMAP *dest)
{
   if (!sprite)
      return;
   const int bx = static_cast<int>(x), by = static_cast<int>(y);
   switch (kind) {
   case PLAYER:
   case FROG:
      draw_walker(*this, dest, bx, by);
      break;
   case BOUNCER:
      draw_bouncer(*this, dest, bx, by);
      break;
   case MARK_ANIMATION:
      masked_blit(sprite, dest, ACTOR_CELL_W * (frame + WALK_FRAMES * facing), 0, bx, by - 28,
                  ACTOR_CELL_W, ACTOR_CELL_H);
      break;
   case LANDING_EFFECT:
      draw_sprite(dest, sprite, bx, by);
      break;
   }
}
