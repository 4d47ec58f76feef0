// marsh_bot.h -- a scripted player that looks at the game as it stands before each tick and
// chooses the arrows to hold: one walks onto marked ground (a short game), one keeps off it as
// long as it can (a long one), one walks about at random. Its choices come from a random sequence
// of its own, so that the game's rand() draws stay the game's.
#pragma once
#include <algorithm>
#include <cmath>
#include <random>
#include "actors/actor.h"
#include "play/game.h"

class MarshBot {
public:
   enum Aim { SEEK_MARKED, AVOID_MARKED, WANDER };

   MarshBot(unsigned seed, Aim aim) : random_(seed), aim_(aim) {}

   // The arrows for the next tick, as the player's MOVE_* bits.
   int choose()
   {
      if (!player || !current_map)
         return 0;
      switch (aim_) {
      case SEEK_MARKED:
         return seek();
      case AVOID_MARKED:
         return avoid();
      default:
         return wander();
      }
   }

private:
   std::mt19937 random_;
   Aim aim_;
   int held_ = 0, hold_left_ = 0;
   int target_x_ = 120, target_y_ = 120;

   static double feet_x() { return player->x + 8; }
   static double feet_y() { return player->y + 4; }

   static bool marked(double x, double y)
   {
      return current_map->is_marked_at(static_cast<int>(x), static_cast<int>(y));
   }

   // The squared distance from (x, y) to the middle of the nearest marked cell; -1 when none is.
   static double nearest_marked(double x, double y, int &cell_x, int &cell_y)
   {
      double best = -1;
      for (int cx = 0; cx < FIELD_CELLS; cx++)
         for (int cy = 0; cy < FIELD_CELLS; cy++) {
            const double mx = cx * CELL_SIZE + CELL_SIZE / 2, my = cy * CELL_SIZE + CELL_SIZE / 2;
            if (!marked(mx, my))
               continue;
            const double d = (mx - x) * (mx - x) + (my - y) * (my - y);
            if (best < 0 || d < best) {
               best = d;
               cell_x = static_cast<int>(mx);
               cell_y = static_cast<int>(my);
            }
         }
      return best;
   }

   static int toward(double x, double y, double tx, double ty)
   {
      int bits = 0;
      if (tx < x - 1)
         bits |= MOVE_LEFT;
      if (tx > x + 1)
         bits |= MOVE_RIGHT;
      if (ty < y - 1)
         bits |= MOVE_UP;
      if (ty > y + 1)
         bits |= MOVE_DOWN;
      return bits;
   }

   int seek()
   {
      int cx = 0, cy = 0;
      if (nearest_marked(feet_x(), feet_y(), cx, cy) >= 0)
         return toward(feet_x(), feet_y(), cx, cy);
      if (std::abs(feet_x() - target_x_) < 4 && std::abs(feet_y() - target_y_) < 4) {
         target_x_ = std::uniform_int_distribution<int>(20, 220)(random_);
         target_y_ = std::uniform_int_distribution<int>(30, 220)(random_);
      }
      return toward(feet_x(), feet_y(), target_x_, target_y_);
   }

   // Of the nine moves, the one whose ground a few ticks on lies farthest from marked cells, with
   // a liking for the middle of the map and for going on as before.
   int avoid()
   {
      static const int LOOK_AHEAD = 6;
      double best_score = -1e9;
      int best = 0;
      for (int dx = -1; dx <= 1; dx++)
         for (int dy = -1; dy <= 1; dy++) {
            const double x = std::clamp(feet_x() + LOOK_AHEAD * dx, 8.0, 232.0);
            const double y = std::clamp(feet_y() + LOOK_AHEAD * dy, 20.0, 236.0);
            int cx, cy;
            const double d = nearest_marked(x, y, cx, cy);
            double score = marked(x, y) ? -1000 : d < 0 ? 64 : std::min(64.0, std::sqrt(d));
            score -= 0.05 * std::hypot(x - 120, y - 120);
            const int bits = (dx < 0   ? MOVE_LEFT
                              : dx > 0 ? MOVE_RIGHT
                                       : 0) |
                             (dy < 0   ? MOVE_UP
                              : dy > 0 ? MOVE_DOWN
                                       : 0);
            score +=
               (bits == held_ ? 2 : 0) + std::uniform_real_distribution<double>(0, 3)(random_);
            if (score > best_score) {
               best_score = score;
               best = bits;
            }
         }
      return held_ = best;
   }

   int wander()
   {
      if (hold_left_-- <= 0) {
         held_ = std::uniform_int_distribution<int>(0, 15)(random_);
         hold_left_ = std::uniform_int_distribution<int>(1, 40)(random_);
      }
      return held_;
   }
};
