// playback.cpp -- a recorded game watched, checked or drawn into a GIF, by the game's own play.
#include "shell/playback.h"
#include <algorithm>
#include <allegro.h>
#include <cmath>
#include "play/game.h"
#include "play/play.h"
#include "play/recording.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/gif.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/state.h"

static const int TICKS_PER_SECOND = 1000 / TICK_MS;
static const int FRAME_CENTISECONDS = TICK_MS / 10;  // a GIF shows a picture a tick

// The recorded game begins as the title's PLAY began it, from the recording's sequence.
static void begin_played_back(const Replay &replay)
{
   start_playback(replay);
   new_game();
   start_level();
   set_game_state(PLAY);
   set_input_place(IN_PLAY);
}

// The game played back is put away as it stands, and nothing of it kept.
static void end_played_back()
{
   if (game_state == PLAY)
      end_game();
   stop_playback();
}

void watch_replay(const Replay &replay)
{
   begin_played_back(replay);
   watch_loop(ticks_in(replay.input));
   end_played_back();
}

static const char *ending_name(int ending)
{
   switch (ending) {
   case ENDED_AT_GAME_OVER:
      return "left the game-over screen";
   case ENDED_FROM_PAUSE:
      return "quit from the pause";
   default:
      return "was ended from outside";
   }
}

// What the game played back did against the recording, or "" when it played as recorded.
static std::string parting(const Replay &replay)
{
   const int recorded = static_cast<int>(ticks_in(replay.input));
   const bool running = game_state == PLAY;
   if (parted_at)
      return "parts from the recording at tick " + std::to_string(parted_at) + ", where " +
             parted_what +
             (parted_what.find(" and ") == std::string::npos ? " differs" : " differ");
   if (!running && game_ticks < recorded)
      return "the game ended at tick " + std::to_string(game_ticks) +
             ", the recording goes on to " + std::to_string(recorded);
   if (running && replay.ending != ENDED_FROM_OUTSIDE)
      return "the recorded player " + std::string(ending_name(replay.ending)) + " at tick " +
             std::to_string(recorded) + ", but the game goes on";
   if (!running && ending_played != replay.ending)
      return "the game " + std::string(ending_name(ending_played)) + ", the recorded one " +
             ending_name(replay.ending);
   if (score != replay.final_score)
      return "the game ends with a score of " + std::to_string(score) + ", the recording with " +
             std::to_string(replay.final_score);
   return "";
}

bool check_replay(const Replay &replay, const std::string &name, FILE *out)
{
   begin_played_back(replay);
   const int recorded = static_cast<int>(ticks_in(replay.input));
   while (game_state == PLAY && game_ticks < recorded && !parted_at)
      play_update();
   const std::string parted = parting(replay);
   std::fprintf(out, "%s: %d ticks (%.1f s), score %d: ", name.c_str(), recorded,
                static_cast<double>(recorded) / TICKS_PER_SECOND, replay.final_score);
   if (parted.empty())
      std::fprintf(out, "every checkpoint matched (%zu)\n", replay.checkpoints.size());
   else
      std::fprintf(out, "%s\n", parted.c_str());
   end_played_back();
   return parted.empty();
}

// The first and the last tick whose pictures the GIF shows, counted from 1.
static void gif_stretch(const ReplayChoice &choice, int recorded, int &first, int &last)
{
   last = recorded;
   if (choice.to >= 0)
      last = std::min(last, static_cast<int>(std::lround(choice.to * TICKS_PER_SECOND)));
   first = choice.from >= 0 ? static_cast<int>(std::lround(choice.from * TICKS_PER_SECOND)) + 1
                            : std::max(1, last - GIF_SECONDS * TICKS_PER_SECOND + 1);
}

// The picture of the tick just played, as the game draws it, at the GIF's scale. The clock of the
// picture's blinking is the game's own ticks.
static void add_picture(BITMAP *scaled)
{
   timer_ticks = game_ticks;
   play_render();
   if (scaled != back_buffer)
      stretch_blit(back_buffer, scaled, 0, 0, back_buffer->w, back_buffer->h, 0, 0, scaled->w,
                   scaled->h);
   add_gif_frame(scaled, FRAME_CENTISECONDS);
}

bool draw_replay_gif(const Replay &replay, const ReplayChoice &choice, std::string &problem)
{
   const int recorded = static_cast<int>(ticks_in(replay.input));
   int first, last;
   gif_stretch(choice, recorded, first, last);
   if (first > last) {
      problem = "the game lasts " + std::to_string(recorded / TICKS_PER_SECOND) +
                " seconds: nothing to draw from the second asked for";
      return false;
   }
   const int scale = choice.gif_scale;
   BITMAP *scaled =
      scale == 1 ? back_buffer : create_bitmap(BUFFER_WIDTH * scale, BUFFER_HEIGHT * scale);
   if (!scaled || !start_gif(BUFFER_WIDTH * scale, BUFFER_HEIGHT * scale, game_palette())) {
      if (scaled && scaled != back_buffer)
         destroy_bitmap(scaled);
      problem = "cannot start the GIF";
      return false;
   }
   begin_played_back(replay);
   // A picture that cannot be added spoils the GIF, and finishing it then fails.
   while (game_state == PLAY) {  // a game left in its last tick has no picture of that tick
      if (game_ticks >= first)
         add_picture(scaled);
      if (game_ticks >= last)
         break;
      play_update();
   }
   end_played_back();
   if (scaled != back_buffer)
      destroy_bitmap(scaled);
   return finish_gif(choice.gif, problem);
}
