// Tests of games recorded and played back on the real graphics archive, without a display: a
// recorded game checks at every checkpoint, a playback that parts says where and what, and a
// GIF of a replay decodes to the game's own pictures.
#include <allegro.h>
#include <gtest/gtest.h>
#include <gif_lib.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "play/game.h"
#include "play/play.h"
#include "play/recording.h"
#include "restless_keys.h"
#include "scratch_dir.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/input.h"
#include "shell/playback.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "shell/settings.h"
#include "shell/state.h"

namespace {

namespace fs = std::filesystem;

const int HELD_RIGHT = 1 << 1, HELD_LEFT = 1 << 0;  // InputRun bits of the arrows

// What a check wrote, and whether it found the game as recorded.
struct Checked {
   bool same;
   std::string line;
};

Checked check(const Replay &replay)
{
   FILE *out = std::tmpfile();
   const bool same = check_replay(replay, "game.mfr", out);
   std::rewind(out);
   std::string line;
   for (int c; (c = std::fgetc(out)) != EOF;)
      line += static_cast<char>(c);
   std::fclose(out);
   return {same, line};
}

class Playback : public testing::Test {
protected:
   ScratchDir dir;

   void SetUp() override
   {
      fs::current_path(MIREFEN_BINARY_DIR);
      std::string problem;
      ASSERT_TRUE(load_archives(problem)) << problem;
      fs::current_path(dir.path());
      derive_game_palette(game_palette());
      create_light_table(&light_table, game_palette(), 0, 0, 0, nullptr);
      back_buffer = create_bitmap(BUFFER_WIDTH, BUFFER_HEIGHT);
      sound_volume = 200;
      music_volume = 100;
      high_score = 500;
      record_replays = 1;
   }
   void TearDown() override
   {
      end_game();
      stop_playback();
      record_replays = 0;
      RestlessKeys::release();
      destroy_bitmap(back_buffer);
      back_buffer = nullptr;
      unload_datafile(gfx_data);
      unload_datafile(sfx_data);
      gfx_data = sfx_data = nullptr;
   }

   // A game recorded as the title starts one, after some draws of the title's, walked about for
   // `ticks` ticks (RIGHT held for the first 100), then ended from outside; its file read back.
   static Replay record(unsigned seed, int ticks)
   {
      seed_random(seed);
      skip_random_draws(seed % 50);
      key[KEY_RIGHT] = 1;  // from the level's first tick on
      new_game();
      start_level();
      set_game_state(PLAY);
      RestlessKeys keys(seed);
      while (game_ticks < ticks) {
         keys.step();
         if (game_ticks < 100)
            RestlessKeys::release(), key[KEY_RIGHT] = 1;
         play_update();
      }
      RestlessKeys::release();
      finish_game(ENDED_FROM_OUTSIDE);
      Replay replay;
      std::string problem;
      EXPECT_TRUE(read_replay(replay_path("last"), replay, problem)) << problem;
      return replay;
   }
};

TEST_F(Playback, ARecordedGamePlaysBackTheSameAtEveryCheckpoint)
{
   for (unsigned seed : {1u, 2u, 3u}) {
      const Replay replay = record(seed, 2000);
      ASSERT_EQ(ticks_in(replay.input), 2000u);
      EXPECT_EQ(replay.checkpoints.size(), 40u);
      EXPECT_EQ(replay.draws_before, seed % 50);
      EXPECT_EQ(replay.sound_volume, 200);
      const Checked c = check(replay);
      EXPECT_TRUE(c.same) << c.line;
      EXPECT_EQ(c.line, "game.mfr: 2000 ticks (40.0 s), score " +
                           std::to_string(replay.final_score) +
                           ": every checkpoint matched (40)\n");
   }
}

// Each change to a recording that the game would play otherwise is found and told.
TEST_F(Playback, APlaybackThatPartsSaysWhereAndWhat)
{
   const Replay recorded = record(7, 1000);
   ASSERT_TRUE(check(recorded).same);
   const struct {
      const char *what;
      void (*change)(Replay &);
      std::string said;
   } cases[] = {
      {"another walk", [](Replay &r) { r.input[0].held = HELD_LEFT; },
       "parts from the recording at tick 50, where the player's position differs"},
      // The sequence read from one number on may fall into step again: the state tells.
      {"one number more drawn before the game", [](Replay &r) { r.draws_before++; },
       "parts from the recording at tick "},
      {"effects off", [](Replay &r) { r.sound_volume = 0; }, "random numbers drawn"},
      {"another score", [](Replay &r) { r.final_score += 100; }, "the game ends with a score of "},
      {"left at game over", [](Replay &r) { r.ending = ENDED_AT_GAME_OVER; },
       "the recorded player left the game-over screen at tick 1000, but the game goes on"},
      {"ended at 999",
       [](Replay &r) {
          if (--r.input.back().count == 0)
             r.input.pop_back();
          r.ending = ENDED_FROM_PAUSE;
       },
       "the recorded player quit from the pause at tick 999, but the game goes on"},
   };
   for (const auto &c : cases) {
      Replay changed = recorded;
      c.change(changed);
      const Checked result = check(changed);
      EXPECT_FALSE(result.same) << c.what;
      EXPECT_NE(result.line.find(c.said), std::string::npos) << c.what << ": " << result.line;
   }
   EXPECT_EQ(recorded.input[0].held, HELD_RIGHT);
   EXPECT_GE(recorded.input[0].count, 100u);
}

// Nothing is written while a replay plays back: not the last game, not the best.
TEST_F(Playback, PlayingBackRecordsNothing)
{
   const Replay replay = record(9, 300);
   fs::remove_all("replays");
   ASSERT_TRUE(check(replay).same);
   EXPECT_FALSE(fs::exists("replays"));
}

// --- GIFs ---

// A decoded GIF, or null; freed with its holder.
struct DecodedGif {
   GifFileType *gif = nullptr;
   explicit DecodedGif(const char *path)
   {
      int error = 0;
      gif = DGifOpenFileName(path, &error);
      if (gif && DGifSlurp(gif) != GIF_OK) {
         DGifCloseFile(gif, &error);
         gif = nullptr;
      }
   }
   ~DecodedGif()
   {
      int error = 0;
      if (gif)
         DGifCloseFile(gif, &error);
   }
};

// The picture of tick `tick` of the replay, as the game draws it then (its blinking clock at the
// game's ticks), drawn by a playback of its own.
BITMAP *picture_of_tick(const Replay &replay, int tick)
{
   start_playback(replay);
   new_game();
   start_level();
   set_game_state(PLAY);
   while (game_ticks < tick)
      play_update();
   timer_ticks = game_ticks;
   play_render();
   BITMAP *copy = create_bitmap(BUFFER_WIDTH, BUFFER_HEIGHT);
   blit(back_buffer, copy, 0, 0, 0, 0, BUFFER_WIDTH, BUFFER_HEIGHT);
   end_game();
   stop_playback();
   return copy;
}

// What the GIF shows once its frames up to `index` have been put one over the other: each holds a
// rectangle, whose pixels of its transparent colour let the frames before it show through.
std::vector<unsigned char> shown_at(GifFileType *gif, int index)
{
   std::vector<unsigned char> shown(static_cast<size_t>(gif->SWidth) * gif->SHeight);
   for (int i = 0; i <= index; i++) {
      const SavedImage &frame = gif->SavedImages[i];
      const GifImageDesc &d = frame.ImageDesc;
      GraphicsControlBlock timing;
      DGifSavedExtensionToGCB(gif, i, &timing);
      for (int y = 0; y < d.Height; y++)
         for (int x = 0; x < d.Width; x++) {
            const unsigned char c = frame.RasterBits[y * d.Width + x];
            if (c != timing.TransparentColor)
               shown[(d.Top + y) * gif->SWidth + d.Left + x] = c;
         }
   }
   return shown;
}

// Whether the GIF shows the picture at `scale` once frame `index` is shown, pixel for pixel, in
// the game palette.
bool frame_shows(GifFileType *gif, int index, BITMAP *picture, int scale)
{
   const std::vector<unsigned char> shown = shown_at(gif, index);
   for (int y = 0; y < gif->SHeight; y++)
      for (int x = 0; x < gif->SWidth; x++)
         if (shown[y * gif->SWidth + x] != getpixel(picture, x / scale, y / scale))
            return false;
   const ColorMapObject *colours = gif->SColorMap;
   for (int i = 0; i < PAL_SIZE; i++)
      if (colours->Colors[i].Red != _rgb_scale_6[game_palette()[i].r] ||
          colours->Colors[i].Green != _rgb_scale_6[game_palette()[i].g] ||
          colours->Colors[i].Blue != _rgb_scale_6[game_palette()[i].b])
         return false;
   return true;
}

// A golden replay (tests/data/replays), read.
Replay golden(const char *name)
{
   Replay replay;
   std::string problem;
   EXPECT_TRUE(
      read_replay(std::string(MIREFEN_SOURCE_DIR) + "/tests/data/replays/" + name, replay, problem))
      << problem;
   return replay;
}

TEST_F(Playback, AGifShowsTheGamesOwnPicturesOfTheTicksAskedFor)
{
   const Replay replay = golden("short_death.mfr");
   std::string problem;
   ReplayChoice choice;
   choice.gif = "from_3_to_5.gif";
   choice.from = 3;
   choice.to = 5;
   ASSERT_TRUE(draw_replay_gif(replay, choice, problem)) << problem;
   DecodedGif gif("from_3_to_5.gif");
   ASSERT_NE(gif.gif, nullptr);
   EXPECT_EQ(gif.gif->SWidth, 320);
   EXPECT_EQ(gif.gif->SHeight, 240);
   ASSERT_EQ(gif.gif->ImageCount, 100) << "a picture a tick, ticks 151 to 250";
   GraphicsControlBlock timing;
   ASSERT_EQ(DGifSavedExtensionToGCB(gif.gif, 0, &timing), GIF_OK);
   EXPECT_EQ(timing.DelayTime, 2) << "hundredths of a second: a tick";
   for (auto [index, tick] : {std::pair{0, 151}, {99, 250}}) {
      BITMAP *picture = picture_of_tick(replay, tick);
      EXPECT_TRUE(frame_shows(gif.gif, index, picture, 1)) << "tick " << tick;
      destroy_bitmap(picture);
   }
}

// By default the last ten seconds; a game left at its last tick has no picture of that tick.
TEST_F(Playback, AGifIsTheLastTenSecondsByDefaultAndScales)
{
   const Replay replay = golden("short_death.mfr");
   std::string problem;
   ASSERT_EQ(replay.ending, ENDED_AT_GAME_OVER);
   const int last = static_cast<int>(ticks_in(replay.input));
   ReplayChoice choice;
   choice.gif = "end.gif";
   choice.gif_scale = 2;
   ASSERT_TRUE(draw_replay_gif(replay, choice, problem)) << problem;
   DecodedGif gif("end.gif");
   ASSERT_NE(gif.gif, nullptr);
   EXPECT_EQ(gif.gif->SWidth, 640);
   EXPECT_EQ(gif.gif->SHeight, 480);
   ASSERT_EQ(gif.gif->ImageCount, 499) << "ticks " << last - 499 << " to " << last - 1;
   BITMAP *picture = picture_of_tick(replay, last - 1);
   EXPECT_TRUE(frame_shows(gif.gif, 498, picture, 2));
   destroy_bitmap(picture);

   choice.gif = "none.gif";
   choice.from = 100;
   EXPECT_FALSE(draw_replay_gif(replay, choice, problem));
   EXPECT_FALSE(fs::exists("none.gif"));
}

}  // namespace
