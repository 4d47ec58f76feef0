// Tests of effects and music on the real mixer: the voices' volume, pan and pitch, and rand().
#include <allegro.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "deadline.h"
#include "rand_sequence.h"
#include "sound_archive.h"
#include "scratch_dir.h"
#include "shell/settings.h"
#include "sound/sample_bank.h"
#include "sfx_data.h"

namespace {

const int RATE = 22050;
const int BROKEN = SFX_DEATH;  // the slot whose object the test archive damages

struct Voice {
   int volume, pan, frequency;
};

int playing_voices()
{
   int count = 0;
   for (int v = 0; v < VOICES; v++)
      count += voice_check(v) != nullptr;
   return count;
}

Voice voice_playing(int index)
{
   int v = voice_of(get_sample(index));
   if (v < 0)
      return {-1, -1, -1};
   return {voice_get_volume(v), voice_get_pan(v), voice_get_frequency(v)};
}

// The next three draws of rand() after srand(seed).
std::vector<int> draws_after(unsigned seed)
{
   return rand_sequence(seed, 3);
}

// How many of the draws were used: the next rand() tells.
int draws_used(const std::vector<int> &draws)
{
   int next = std::rand();
   for (int i = 0; i < 3; i++)
      if (draws[i] == next)
         return i;
   return -1;
}

class Sound : public testing::Test {
protected:
   ScratchDir dir;
   std::vector<Bytes> objects;
   std::vector<DATAFILE> archive;
   struct Position {
      double x, y;
   } hero;  // the player, heard from

   void SetUp() override
   {
      // Music short enough to be heard looping; effects of a second, long enough to be read.
      for (int i = 0; i < SOUND_OBJECTS; i++)
         objects.push_back(make_ogg(1, RATE, i <= SFX_MUSIC_TITLE ? RATE / 10 : RATE));
      objects[BROKEN].resize(100);
      archive = archive_of(objects);
      load_sample_bank(archive.data());
      sound_volume = 200;
      music_volume = 100;
      hero.x = 100.7;
      hero.y = 50.2;
      set_listener(&hero.x, &hero.y);
   }
   void TearDown() override
   {
      clear_listener();
      unload_sample_bank();
   }
};

TEST_F(Sound, EffectsArePlacedByTheirDistanceFromThePlayer)
{
   // The player stands at (100.7, 50.2), heard from (100, 50); effects volume 200.
   struct {
      int index, x, y, volume, pan, draws;
   } cases[] = {
      {SFX_BOUNCER_LAND, 100, 50, 200, 127, 1},  // on the player
      {SFX_BOUNCER_LAND, 100, 300, 4, 127, 1},   // 250 below: 200 * 1500 / 64000
      {SFX_BOUNCER_LAND, 300, 50, 75, 255, 1},   // 200 right: full right
      {SFX_BOUNCER_LAND, 301, 50, 73, 255, 1},
      {SFX_BOUNCER_LAND, 200, 50, 168, 191, 1},
      {SFX_BOUNCER_LAND, 0, 50, 168, 63, 1},
      {SFX_BOUNCER_LAND, -100, 50, 75, 0, 1},    // 200 left: full left
      {SFX_BOUNCER_LAND, 180, 290, 0, 178, 1},   // squared distance exactly 64000: silent
      {SFX_BOUNCER_NEAR, 100, 50, 200, 127, 2},  // draws a second number for its wider pitch
      {SFX_BONUS, 353, 50, -1, -1, 0},           // 253 right: out of hearing, nothing drawn
      {SFX_BONUS, 100, -204, -1, -1, 0},
   };
   for (auto &c : cases) {
      SCOPED_TRACE(testing::Message() << "sample " << c.index << " at " << c.x << "," << c.y);
      std::vector<int> draws = draws_after(c.x * 1000 + c.y);
      play_effect(c.index, c.x, c.y);
      Voice voice = voice_playing(c.index);
      EXPECT_EQ(voice.volume, c.volume);
      EXPECT_EQ(voice.pan, c.pan);
      EXPECT_EQ(draws_used(draws), c.draws);
      int pitch = c.draws == 2 ? 900 + draws[1] % 400 : 1000 + draws[0] % 200;
      EXPECT_EQ(voice.frequency, c.draws ? RATE * pitch / 1000 : -1);
      stop_sample(get_sample(c.index));
   }
}

TEST_F(Sound, WithoutAPlayerEffectsPlayFullAndCentredAtALowerPitch)
{
   clear_listener();
   std::vector<int> draws = draws_after(17);
   play_effect(SFX_MENU, 0, 0);
   Voice voice = voice_playing(SFX_MENU);
   EXPECT_EQ(voice.volume, 200);
   EXPECT_EQ(voice.pan, 128);
   EXPECT_EQ(voice.frequency, RATE * (900 + draws[0] % 200) / 1000);
   EXPECT_EQ(draws_used(draws), 1);
}

TEST_F(Sound, AtEffectsVolumeZeroNothingPlaysAndNothingIsDrawn)
{
   sound_volume = 0;
   for (Position *listener : {&hero, static_cast<Position *>(nullptr)}) {
      if (listener)
         set_listener(&listener->x, &listener->y);
      else
         clear_listener();
      std::vector<int> draws = draws_after(5);
      play_effect(SFX_BOUNCER_NEAR, 100, 50);
      EXPECT_EQ(draws_used(draws), 0);
      EXPECT_EQ(playing_voices(), 0);
   }
}

TEST_F(Sound, AFailedSlotIsLoggedAndSilent)
{
   EXPECT_NE(read_text("log.txt").find(
                "   createing sample 2\n   *** sound 2: failed to create ogg from buffer\n"),
             std::string::npos);
   EXPECT_EQ(get_sample(BROKEN), nullptr);
   std::vector<int> draws = draws_after(9);
   play_effect(BROKEN, 100, 50);
   EXPECT_EQ(draws_used(draws), 1);
   std::string before = read_text("log.txt");
   play_music(BROKEN);
   EXPECT_EQ(current_music, nullptr);
   EXPECT_EQ(playing_voices(), 0);
   EXPECT_EQ(read_text("log.txt"), before);
}

TEST_F(Sound, MusicLoopsAndIsReplacedAdjustedAndStopped)
{
   play_music(SFX_MUSIC_GAME);
   EXPECT_EQ(current_music, get_sample(SFX_MUSIC_GAME));
   // The mixer's place in the music falls back once it has passed the end and plays on; a
   // sample that does not loop ends there instead.
   int last = 0;
   bool looped = false, ended = false;
   wait_until([&] {
      const int voice = voice_of(get_sample(SFX_MUSIC_GAME));
      const int position = voice < 0 ? -1 : voice_get_position(voice);
      ended = position < 0;
      looped = !ended && position < last;
      last = position;
      return looped || ended;
   });
   ASSERT_TRUE(looped) << (ended ? "the music ended at its end"
                                 : "the music did not reach its end");
   Voice game = voice_playing(SFX_MUSIC_GAME);
   EXPECT_EQ(game.volume, 100);
   EXPECT_EQ(game.pan, 128);
   EXPECT_EQ(game.frequency, RATE);

   play_music(SFX_MUSIC_TITLE);
   EXPECT_EQ(voice_of(get_sample(SFX_MUSIC_GAME)), -1);
   EXPECT_EQ(voice_playing(SFX_MUSIC_TITLE).volume, 100);
   EXPECT_EQ(playing_voices(), 1);
   size_t first = read_text("log.txt").find("    playing music at volume 100\n");
   EXPECT_NE(read_text("log.txt").find("    playing music at volume 100\n", first + 1),
             std::string::npos);

   set_music_volume(25);
   EXPECT_EQ(voice_playing(SFX_MUSIC_TITLE).volume, 25);
   EXPECT_EQ(music_volume, 100);

   stop_music();
   EXPECT_EQ(playing_voices(), 0);
   set_music_volume(50);
   EXPECT_EQ(playing_voices(), 0);
   EXPECT_EQ(current_music, get_sample(SFX_MUSIC_TITLE));
}

}  // namespace
