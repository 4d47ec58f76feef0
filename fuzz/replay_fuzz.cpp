// replay_fuzz.cpp -- libFuzzer target: any bytes as a replay file. The reader must refuse what is
// not a whole replay without a crash, a leak or a sanitizer report, and what it takes must be a
// replay that writes out and reads back as the same game.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "shell/replay.h"

static bool same_game(const Replay &a, const Replay &b)
{
   if (a.version != b.version || a.seed != b.seed || a.draws_before != b.draws_before ||
       a.sound_volume != b.sound_volume || a.music_volume != b.music_volume ||
       a.best_before != b.best_before || a.final_score != b.final_score || a.ending != b.ending ||
       a.date != b.date || a.input.size() != b.input.size() ||
       a.checkpoints.size() != b.checkpoints.size())
      return false;
   for (size_t i = 0; i < a.input.size(); i++)
      if (a.input[i].held != b.input[i].held || a.input[i].count != b.input[i].count ||
          a.input[i].presses != b.input[i].presses)
         return false;
   for (size_t i = 0; i < a.checkpoints.size(); i++) {
      const Checkpoint &x = a.checkpoints[i], &y = b.checkpoints[i];
      if (x.player != y.player || x.actors != y.actors || x.score != y.score ||
          x.marked != y.marked || x.draws != y.draws)
         return false;
   }
   return true;
}

static void read_back(const uint8_t *data, size_t size)
{
   Replay replay;
   std::string problem;
   if (!decode_replay(data, size, replay, problem)) {
      if (problem.empty())
         abort();  // a refusal always says why
      return;
   }
   const std::vector<unsigned char> again = encode_replay(replay);
   Replay reread;
   if (!decode_replay(again.data(), again.size(), reread, problem) || !same_game(replay, reread))
      abort();
}

// The bytes as they are, and again with their last four made the check of the rest, so that the
// fuzzer reaches past the file's check into the header and the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   read_back(data, size);
   if (size < 4)
      return 0;
   std::vector<uint8_t> checked(data, data + size);
   const unsigned check = fingerprint(checked.data(), size - 4);
   for (int i = 0; i < 4; i++)
      checked[size - 4 + i] = static_cast<uint8_t>(check >> (8 * i));
   read_back(checked.data(), size);
   return 0;
}
