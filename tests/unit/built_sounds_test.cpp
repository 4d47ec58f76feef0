// built_sounds_test.cpp -- every sound of the built sound archive, loaded and decoded as the game
// does it: none clips, none carries an offset, effects are short, the in-game music is long and
// not flat, and both music pieces loop without a click.
#include <allegro.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "scratch_dir.h"
#include "shell/archive.h"
#include "sound/sample_bank.h"

namespace {

const double full_scale = 32768.0;

// One channel of a bank sample as signed values (Allegro keeps 16-bit samples unsigned).
std::vector<int> channel_of(const SAMPLE *spl, int ch)
{
   int channels = spl->stereo ? 2 : 1;
   const unsigned short *words = static_cast<const unsigned short *>(spl->data);
   std::vector<int> values;
   for (unsigned long i = ch; i < spl->len * channels; i += channels)
      values.push_back(static_cast<int>(words[i]) - 0x8000);
   return values;
}

double mean_of(const std::vector<int> &s)
{
   double sum = 0.0;
   for (int v : s)
      sum += v;
   return sum / s.size() / full_scale;
}

double peak_of(const std::vector<int> &s)
{
   int peak = 0;
   for (int v : s)
      peak = std::max(peak, std::abs(v));
   return peak / full_scale;
}

// The median step from one frame to the next.
int typical_step(const std::vector<int> &s)
{
   std::vector<int> steps;
   for (size_t i = 1; i < s.size(); i++)
      steps.push_back(std::abs(s[i] - s[i - 1]));
   std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
   return steps[steps.size() / 2];
}

// The game's archives loaded by the game's own loader, and its sample bank decoded from them,
// once for all the tests: decoding both music pieces takes a while.
class BuiltSounds : public testing::Test {
protected:
   static void SetUpTestSuite()
   {
      ScratchDir dir;  // the bank's log, and the archives at the game's relative path
      std::filesystem::create_directory_symlink(std::string(MIREFEN_BINARY_DIR) + "/data", "data");
      ASSERT_TRUE(load_archives());
      load_sample_bank(sfx_data);
   }
   static void TearDownTestSuite()
   {
      unload_sample_bank();
      unload_datafile(gfx_data);
      unload_datafile(sfx_data);
      gfx_data = sfx_data = nullptr;
   }
};

TEST_F(BuiltSounds, EverySoundIsHeardUnclippedAndCentred)
{
   for (int i = 0; i < SOUND_OBJECTS; i++) {
      SCOPED_TRACE("sound " + std::to_string(i));
      const SAMPLE *spl = get_sample(i);
      ASSERT_NE(spl, nullptr);
      for (int ch = 0; ch < (spl->stereo ? 2 : 1); ch++) {
         std::vector<int> s = channel_of(spl, ch);
         double peak = peak_of(s);
         EXPECT_GT(peak, 0.1) << "channel " << ch << " is nearly silent";
         EXPECT_LT(peak, 0.95) << "channel " << ch << " comes close to clipping";
         EXPECT_NEAR(mean_of(s), 0.0, 0.005) << "channel " << ch << " is off centre";
      }
   }
}

// Effects overlap the music and each other at a random pitch; a long one, a held chord above
// all, would sit out of tune over the music for its whole length.
TEST_F(BuiltSounds, EffectsAreShort)
{
   for (int i = 0; i < SOUND_OBJECTS; i++) {
      if (i == SFX_MUSIC_GAME || i == SFX_MUSIC_TITLE)
         continue;
      ASSERT_NE(get_sample(i), nullptr) << "sound " << i;
      EXPECT_LE(get_sample(i)->len, 2u * get_sample(i)->freq) << "sound " << i;
   }
}

// Loudness in dB of both channels over frames [from, to).
double rms_db(const std::vector<int> &left, const std::vector<int> &right, size_t from, size_t to)
{
   double power = 0.0;
   for (size_t i = from; i < to; i++)
      power += static_cast<double>(left[i]) * left[i] + static_cast<double>(right[i]) * right[i];
   return 10.0 * std::log10(power / (2.0 * (to - from)) / (full_scale * full_scale));
}

// A game lasts a few minutes with the same music under it all along: it should not come round
// again every half minute, nor stay at one level from end to end.
TEST_F(BuiltSounds, InGameMusicIsLongAndRisesAndFalls)
{
   const SAMPLE *spl = get_sample(SFX_MUSIC_GAME);
   ASSERT_NE(spl, nullptr);
   EXPECT_GE(spl->len, 60u * spl->freq);
   std::vector<int> left = channel_of(spl, 0), right = channel_of(spl, 1);
   size_t window = 3 * spl->freq;
   double quietest = 0.0, loudest = -200.0;
   for (size_t at = 0; at + window <= left.size(); at += window) {
      double level = rms_db(left, right, at, at + window);
      quietest = std::min(quietest, level);
      loudest = std::max(loudest, level);
   }
   EXPECT_GE(loudest - quietest, 4.0)
      << "every three seconds within " << loudest - quietest << " dB of the others";
}

// The game plays the music looped, straight from its last frame back to its first. A tail cut
// off at the end, or a start that does not take up where the end leaves off, jumps there by a
// good part of the music's height: many times the step from one frame to the next that is
// typical of it.
TEST_F(BuiltSounds, MusicLoopsWithoutAClick)
{
   for (int index : {SFX_MUSIC_GAME, SFX_MUSIC_TITLE}) {
      const SAMPLE *spl = get_sample(index);
      ASSERT_NE(spl, nullptr) << "music " << index;
      EXPECT_TRUE(spl->stereo) << "music " << index;
      EXPECT_GE(spl->len, 15u * spl->freq) << "music " << index;
      for (int ch = 0; ch < 2; ch++) {
         std::vector<int> s = channel_of(spl, ch);
         EXPECT_LE(std::abs(s.front() - s.back()), 4 * typical_step(s))
            << "music " << index << " channel " << ch << ": from the last frame to the first";
      }
   }
}

}  // namespace
