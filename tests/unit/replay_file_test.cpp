// Tests of the replay file: what it keeps comes back the same, an hour fits in 64 KiB, and what is
// not a whole replay of this game is refused with what is wrong; the last and the best game kept.
#include <allegro.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>
#include "scratch_dir.h"
#include "shell/input.h"
#include "shell/product.h"
#include "shell/replay.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

const unsigned char LEFT_AND_UP = 0x05;

// A game of every kind of run: ticks of held keys, a run longer than one count byte holds, runs
// whose first tick has presses, all six keys at once.
Replay sample_game()
{
   Replay r;
   r.version = GAME_VERSION;
   r.seed = 0x89abcdefu;
   r.draws_before = 5000000000ull;  // more than 32 bits hold
   r.sound_volume = 175;
   r.music_volume = 0;
   r.best_before = 12300;
   r.final_score = -100;  // a hand-edited best may be anything; the format keeps the sign
   r.ending = ENDED_FROM_PAUSE;
   r.date = 1700000000;
   r.input = {{0, 40, {}},
              {LEFT_AND_UP, 300, {}},
              {0x10, 2, {1, 2, 127}},
              {0x3f, 20001, {59}},
              {0x3f, 1, {60}}};
   for (int i = 0; i < 400; i++)
      r.checkpoints.push_back({static_cast<unsigned short>(i * 163), static_cast<unsigned char>(i),
                               static_cast<unsigned char>(i * 3), 7, 255});
   return r;
}

void expect_same(const Replay &a, const Replay &b)
{
   EXPECT_EQ(a.version, b.version);
   EXPECT_EQ(a.seed, b.seed);
   EXPECT_EQ(a.draws_before, b.draws_before);
   EXPECT_EQ(a.sound_volume, b.sound_volume);
   EXPECT_EQ(a.music_volume, b.music_volume);
   EXPECT_EQ(a.best_before, b.best_before);
   EXPECT_EQ(a.final_score, b.final_score);
   EXPECT_EQ(a.ending, b.ending);
   EXPECT_EQ(a.date, b.date);
   ASSERT_EQ(a.input.size(), b.input.size());
   for (size_t i = 0; i < a.input.size(); i++) {
      ASSERT_EQ(a.input[i].held, b.input[i].held) << "run " << i;
      ASSERT_EQ(a.input[i].count, b.input[i].count) << "run " << i;
      ASSERT_EQ(a.input[i].presses, b.input[i].presses) << "run " << i;
   }
   ASSERT_EQ(a.checkpoints.size(), b.checkpoints.size());
   for (size_t i = 0; i < a.checkpoints.size(); i++) {
      const Checkpoint &x = a.checkpoints[i], &y = b.checkpoints[i];
      ASSERT_TRUE(x.player == y.player && x.actors == y.actors && x.score == y.score &&
                  x.marked == y.marked && x.draws == y.draws)
         << "checkpoint " << i;
   }
}

// The bytes with their last four made the check of the rest again, as a file written by a game
// that wrote these bytes would be.
Bytes signed_again(Bytes bytes)
{
   const unsigned check = fingerprint(bytes.data(), bytes.size() - 4);
   for (int i = 0; i < 4; i++)
      bytes[bytes.size() - 4 + i] = static_cast<unsigned char>(check >> (8 * i));
   return bytes;
}

std::string refusal(const Bytes &bytes)
{
   Replay r;
   std::string problem;
   EXPECT_FALSE(decode_replay(bytes.data(), bytes.size(), r, problem));
   return problem;
}

void write_file(const std::string &path, const Bytes &bytes)
{
   std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char *>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST(ReplayFile, KeepsEveryTickAndTheHeaderThroughAFile)
{
   ScratchDir dir;
   const Replay game = sample_game();
   ASSERT_TRUE(write_replay("game.mfr", game));
   EXPECT_FALSE(fs::exists("game.mfr.new")) << "the file is written under a new name, then moved";
   Replay back;
   std::string problem;
   ASSERT_TRUE(read_replay("game.mfr", back, problem)) << problem;
   expect_same(game, back);
   EXPECT_LT(fs::file_size("game.mfr"), 2600u) << "runs of ticks take a few bytes each";
}

// A restless player, who changes the arrows held every 1 to 40 ticks and pauses every two minutes
// with a few presses, for an hour, with a checkpoint every 50 ticks.
TEST(ReplayFile, AnHourOfRestlessPlayFitsIn64KiB)
{
   const unsigned HOUR = 50 * 3600;
   std::mt19937 random(5);
   Replay hour;
   hour.version = GAME_VERSION;
   for (unsigned ticks = 0; ticks < HOUR;) {
      const auto held = static_cast<unsigned char>(std::uniform_int_distribution<>(0, 15)(random));
      const unsigned run =
         std::min<unsigned>(std::uniform_int_distribution<>(1, 40)(random), HOUR - ticks);
      hour.input.push_back({held, run, {}});
      if (ticks % 6000 < 40)
         hour.input.back().presses = {KEY_A, KEY_S, KEY_D};
      ticks += run;
   }
   hour.checkpoints.resize(HOUR / CHECKPOINT_TICKS, Checkpoint{1, 2, 3, 4, 5});
   EXPECT_LE(encode_replay(hour).size(), 64u * 1024u);
}

TEST(ReplayFile, WhatIsNotAWholeReplayOfThisGameIsRefusedWithWhatIsWrong)
{
   const Bytes good = encode_replay(sample_game());
   Replay older = sample_game();
   older.version = "0.9";
   Bytes format_2 = good;
   format_2[4] = 2;
   Bytes flipped = good;
   flipped[good.size() / 2] ^= 0x20;
   Bytes longer = good;
   longer.push_back(0);
   Bytes no_ending = good;
   no_ending[7 + 3 + 4 + 8 + 4 + 4 + 4 + 4 + 4] = 9;  // after the version "1.0" and the numbers
   Bytes fewer_ticks = good;
   fewer_ticks[7 + 3 + 4 + 8 + 4 + 4 + 4] += 1;  // the count of ticks
   const std::string text = "[display]\nscale = 2\n";
   const struct {
      const char *what;
      Bytes bytes;
      std::string problem;
   } cases[] = {
      {"empty", {}, "empty"},
      {"text", Bytes(text.begin(), text.end()), "not a replay of Mirefen"},
      {"only its magic", Bytes(good.begin(), good.begin() + 4), "cut short"},
      {"another version", encode_replay(older),
       "recorded by Mirefen 0.9, and this is Mirefen " + std::string(GAME_VERSION)},
      {"a later format", signed_again(format_2),
       "a replay of format 2, which this Mirefen cannot read (it reads format 1)"},
      {"a byte changed", flipped, "damaged: its check does not match"},
      {"a byte too many", longer, "damaged: it goes on past its end"},
      {"no ending", signed_again(no_ending), "damaged: its header is not that of a game"},
      {"fewer ticks than it says", signed_again(fewer_ticks),
       "its input holds fewer ticks than it says"},
   };
   for (const auto &c : cases)
      EXPECT_EQ(refusal(c.bytes), c.problem) << c.what;
}

// However short it was cut, a file is refused as cut short, and nothing is read past its end.
TEST(ReplayFile, EveryCutIsRefusedAsCutShort)
{
   const Bytes good = encode_replay(sample_game());
   for (size_t size = 1; size < good.size(); size++)
      ASSERT_EQ(refusal(Bytes(good.begin(), good.begin() + size)), "cut short") << size << " bytes";
}

TEST(ReplayFile, AFileThatCannotBeAReplayIsToldApart)
{
   ScratchDir dir;
   fs::create_directory("folder.mfr");
   std::ofstream("huge.mfr").close();
   fs::resize_file("huge.mfr", 17u << 20);  // sparse: nothing is written
   const struct {
      const char *path, *problem;
   } cases[] = {
      {"missing.mfr", "no such file"},
      {"folder.mfr", "a folder, not a replay"},
      {"huge.mfr", "too large for a replay (17825792 bytes)"},
      {"/dev/null", "not a file"},
   };
   for (const auto &c : cases) {
      Replay r;
      std::string problem;
      EXPECT_FALSE(read_replay(c.path, r, problem));
      EXPECT_EQ(problem, c.problem) << c.path;
   }
}

// A player's folder may have any name (on Windows it holds the user's): a replay under one
// outside ASCII is read as any other.
TEST(ReplayFile, IsReadUnderAFolderNamedOutsideAscii)
{
   ScratchDir dir;
   const std::string folder = "Jos\u00e9 \u00fcber \u65e5\u672c";
   fs::create_directory(fs::u8path(folder));
   const std::string path = folder + "/last.mfr";
   ASSERT_TRUE(write_replay(path, sample_game()));
   Replay r;
   std::string problem;
   ASSERT_TRUE(read_replay(path, r, problem)) << problem;
   EXPECT_EQ(r.seed, sample_game().seed);
}

// The last game is always kept; the best only by a game that scored higher than the one kept.
TEST(KeptReplays, BestIsReplacedOnlyByAHigherScore)
{
   ScratchDir dir;
   Replay game = sample_game();
   auto keep = [&](int score) {
      game.final_score = score;
      std::string problem;
      EXPECT_TRUE(keep_replay(game, problem)) << problem;
   };
   auto kept_score = [](const char *name) {
      Replay r;
      std::string problem;
      EXPECT_TRUE(read_replay(replay_path(name), r, problem)) << name << ": " << problem;
      return r.final_score;
   };
   EXPECT_EQ(replay_path("best"), "replays/best.mfr");
   EXPECT_EQ(replay_path("mine.mfr"), "mine.mfr");
   keep(300);
   EXPECT_EQ(kept_score("last"), 300);
   EXPECT_EQ(kept_score("best"), 300);
   keep(200);
   EXPECT_EQ(kept_score("last"), 200);
   EXPECT_EQ(kept_score("best"), 300) << "a lower score leaves the best";
   keep(300);
   game.date = 1;
   keep(300);
   Replay best;
   std::string problem;
   ASSERT_TRUE(read_replay(replay_path("best"), best, problem));
   EXPECT_NE(best.date, 1) << "an equal score leaves the best too";
   keep(500);
   EXPECT_EQ(kept_score("best"), 500);
   write_file(replay_path("best"), {'M', 'F', 'R'});
   keep(100);
   EXPECT_EQ(kept_score("best"), 100) << "a best that cannot be used is replaced";
}

TEST(KeptReplays, AFolderThatCannotBeMadeIsSaid)
{
   ScratchDir dir;
   std::ofstream("replays").close();  // a file where the folder should be
   std::string problem;
   EXPECT_FALSE(keep_replay(sample_game(), problem));
   EXPECT_EQ(problem, "replays is not a folder.");
}

}  // namespace
