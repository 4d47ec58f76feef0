// recording.cpp -- a game kept as a replay, or a replay played back and checked.
#include "play/recording.h"
#include <ctime>
#include <vector>
#include "play/game.h"
#include "shell/log.h"
#include "shell/product.h"
#include "shell/random.h"
#include "shell/settings.h"

// Keeps a running game as a Replay, or checks the running game against a replay supplied by the
// caller. start_playback has to come before new_game, because start_recording sees playing_back
// and then leaves recording off. During play, checkpoint_tick either appends a fingerprint of the
// state or compares it with the stored one, and finish_recording closes whichever was going on.
int parted_at = 0;
std::string parted_what;
int ending_played = 0;

static Replay recording;  // the game being recorded
static bool recording_open = false;
static const Replay *playing_back = nullptr;  // the replay being played back

void start_recording()
{
   // Decided once per game: a change of record_replays during play counts from the next game on.
   recording_open = record_replays && !playing_back;
   record_input(nullptr);
   if (!recording_open)
      return;
   // A fresh Replay drops the last game's checkpoints, which would otherwise shift the index of
   // each new one.
   recording = Replay();
   recording.version = GAME_VERSION;
   recording.seed = random_seed;
   recording.draws_before = random_draws;
   recording.sound_volume = sound_volume;
   recording.music_volume = music_volume;
   recording.best_before = high_score;
   recording.date = static_cast<long long>(std::time(nullptr));
   record_input(&recording.input);
}

// A value's fingerprint, folded to a byte.
static unsigned char byte_print(long long value)
{
   return static_cast<unsigned char>(fingerprint(&value, sizeof value));
}

static Checkpoint checkpoint_now()
{
   const double position[2] = {player->x, player->y};
   const unsigned print = fingerprint(position, sizeof position);
   Checkpoint c;
   // Folds the upper 16 bits into the lower, so that both halves count: 0x12345678 gives 0x5678 ^
   // 0x1234 = 0x444C.
   c.player = static_cast<unsigned short>(print ^ (print >> 16));
   c.actors = byte_print(static_cast<long long>(actors.size()));
   c.score = byte_print(score);
   c.marked = byte_print(marked_ticks);
   c.draws = byte_print(static_cast<long long>(random_draws));
   return c;
}

// The parts that differ, in words: "a", "a and b", "a, b and c".
static std::string differences(const Checkpoint &now, const Checkpoint &then)
{
   std::vector<const char *> named;
   const struct {
      bool differs;
      const char *name;
   } parts[] = {{now.player != then.player, "the player's position"},
                {now.actors != then.actors, "the number of actors"},
                {now.score != then.score, "the score"},
                {now.marked != then.marked, "the time on marked ground"},
                {now.draws != then.draws, "the count of random numbers drawn"}};
   for (const auto &part : parts)
      if (part.differs)
         named.push_back(part.name);
   std::string what;
   // With three names, the second gets ", " before it and the last " and ".
   for (size_t i = 0; i < named.size(); i++)
      what += std::string(i == 0 ? "" : i + 1 == named.size() ? " and " : ", ") + named[i];
   return what;
}

void checkpoint_tick()
{
   if (game_ticks % CHECKPOINT_TICKS != 0 || !player)
      return;
   const Checkpoint now = checkpoint_now();
   if (recording_open) {
      recording.checkpoints.push_back(now);
      return;
   }
   // The first checkpoint, at tick CHECKPOINT_TICKS, has index 0. At tick 0 the -1 wraps to a huge
   // size_t, which the bounds check below turns away.
   const size_t index = game_ticks / CHECKPOINT_TICKS - 1;
   // Once parted_at is set, comparing stops, so the first mismatch is the one reported.
   if (!playing_back || parted_at || index >= playing_back->checkpoints.size())
      return;
   const std::string what = differences(now, playing_back->checkpoints[index]);
   if (!what.empty()) {
      parted_at = game_ticks;
      parted_what = what;
   }
}

void finish_recording(int ending)
{
   if (playing_back)
      ending_played = ending;
   if (!recording_open)
      return;
   recording_open = false;
   record_input(nullptr);
   recording.final_score = score;
   recording.ending = ending;
   std::string problem;
   // Named in the folder of the game's files, which the log has named once already.
   if (keep_replay(recording, problem))
      log_message("    replay kept: %s/last%s", REPLAYS_FOLDER, REPLAY_ENDING);
   else
      log_message("    *** replay not kept: %s", problem.c_str());
}

void start_playback(const Replay &replay)
{
   playing_back = &replay;
   parted_at = 0;
   parted_what.clear();
   ending_played = 0;
   // Seed first, then skip: the draws must be skipped in the replay's own sequence.
   seed_random(replay.seed);
   skip_random_draws(replay.draws_before);
   sound_volume = replay.sound_volume;
   music_volume = replay.music_volume;
   high_score = replay.best_before;
   play_back_input(&replay.input);
}

// The findings stay readable until the next start_playback; the volumes and high score taken from
// the replay also stay in place.
void stop_playback()
{
   playing_back = nullptr;
   play_back_input(nullptr);
}
