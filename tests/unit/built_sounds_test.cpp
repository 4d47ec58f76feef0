// built_sounds_test.cpp -- every sound of the built sound archive, loaded and decoded as the game
// does it: none clips, none carries an offset, effects are short and hold no pure tone, the
// in-game music is long and not flat, both music pieces loop without a click, the landing thump is
// heard on small speakers, and every effect is balanced against the music and against the others.
#include <allegro.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <map>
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
      std::string problem;
      ASSERT_TRUE(load_archives(problem)) << problem;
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

// --- Balance ------------------------------------------------------------------------------------

// The game plays effects at sound_volume and the music at music_volume, both out of 255 and
// linear: at the defaults (200 and 100) an effect is mixed 6 dB hotter than the music.
const double DEFAULT_EFFECTS_OVER_MUSIC = 20.0 * std::log10(200.0 / 100.0);
const double WINDOW_SECONDS = 0.1;  // loudness is judged over a tenth of a second, as the ear does
// Where an effect's loudest tenth of a second may stand against the music's loud level (the 90th
// percentile of its tenths): above it to be heard, not so far above that it startles.
const double MOST_ABOVE_MUSIC = 10.0, MOST_BELOW_MUSIC = 6.0;
// As the ear weighs them (A-weighted): how far an effect may sound from the mean of all the
// effects, and where each may stand against the music's loud level, weighted the same way.
const double BAND_AROUND_MEAN = 2.5;
const double LEAST_HEARD_ABOVE_MUSIC = 4.0, MOST_HEARD_ABOVE_MUSIC = 12.0;

// Effects the game plays (object 5 is loaded but never played).
std::vector<int> played_effects()
{
   std::vector<int> effects;
   for (int i = 0; i < SOUND_OBJECTS; i++)
      if (i != SFX_MUSIC_GAME && i != SFX_MUSIC_TITLE && i != SFX_SPARE)
         effects.push_back(i);
   return effects;
}

// The mean of a bank sample's channels, as values of full scale 1.
std::vector<double> mono_of(const SAMPLE *spl)
{
   std::vector<int> left = channel_of(spl, 0), right = spl->stereo ? channel_of(spl, 1) : left;
   std::vector<double> mono(left.size());
   for (size_t i = 0; i < mono.size(); i++)
      mono[i] = (left[i] + right[i]) / 2.0 / full_scale;
   return mono;
}

// The A-weighting curve of sound level meters (IEC 61672), 0 dB at 1 kHz, as a cascade of
// first-order filters from its analogue poles by the bilinear transform: the ear hears little of
// the deep and the very high, so a low thud of great power may sound quieter than a thin whistle.
std::vector<double> a_weighted(const std::vector<double> &x, double rate)
{
   const double pi = 3.14159265358979323846;
   const double k = 2.0 * rate;
   struct Section {
      double w;
      bool zero_at_dc;  // s / (s + w); otherwise 1 / (s + w)
   };
   const double f1 = 20.598997, f2 = 107.65265, f3 = 737.86223, f4 = 12194.217;
   const Section sections[] = {{2 * pi * f1, true}, {2 * pi * f1, true},  {2 * pi * f2, true},
                               {2 * pi * f3, true}, {2 * pi * f4, false}, {2 * pi * f4, false}};
   const std::complex<double> z = std::polar(1.0, 2.0 * pi * 1000.0 / rate);
   double gain_at_1k = 1.0;
   std::vector<double> y = x;
   for (const Section &s : sections) {
      double b0 = s.zero_at_dc ? k / (k + s.w) : 1.0 / (k + s.w);
      double b1 = s.zero_at_dc ? -b0 : b0;
      double a1 = -(k - s.w) / (k + s.w);
      gain_at_1k *= std::abs((b0 + b1 / z) / (1.0 + a1 / z));
      double last_in = 0.0, last_out = 0.0;
      for (double &v : y) {
         double out = b0 * v + b1 * last_in - a1 * last_out;
         last_in = v;
         last_out = out;
         v = out;
      }
   }
   for (double &v : y)
      v /= gain_at_1k;
   return y;
}

// Loudness in dB of every window of a tenth of a second, a hundredth of a second apart. A sound
// shorter than that is one window of its own length, as the synthesizer levels it: padded out with
// silence, a click of a few hundredths of a second would pass for quiet however loud it is.
std::vector<double> window_levels(const std::vector<double> &x, double rate)
{
   size_t window = std::min(static_cast<size_t>(WINDOW_SECONDS * rate), x.size());
   size_t hop = std::max<size_t>(window / 10, 1);
   std::vector<double> sums(x.size() + 1, 0.0);
   for (size_t i = 0; i < x.size(); i++)
      sums[i + 1] = sums[i] + x[i] * x[i];
   std::vector<double> levels;
   for (size_t at = 0; at + window <= x.size(); at += hop)
      levels.push_back(10.0 * std::log10((sums[at + window] - sums[at]) / window + 1e-20));
   return levels;
}

double loudest(const std::vector<double> &levels)
{
   return *std::max_element(levels.begin(), levels.end());
}

double percentile(std::vector<double> levels, double p)
{
   size_t at = static_cast<size_t>(p * (levels.size() - 1));
   std::nth_element(levels.begin(), levels.begin() + at, levels.end());
   return levels[at];
}

// Each effect's loudest tenth of a second, at the default volumes, against the in-game music's
// loud level.
TEST_F(BuiltSounds, EffectsStandWithinTheirBandAgainstTheMusic)
{
   const SAMPLE *music = get_sample(SFX_MUSIC_GAME);
   ASSERT_NE(music, nullptr);
   double music_level = percentile(window_levels(mono_of(music), music->freq), 0.9);
   for (int i : played_effects()) {
      const SAMPLE *spl = get_sample(i);
      ASSERT_NE(spl, nullptr) << "sound " << i;
      double over =
         loudest(window_levels(mono_of(spl), spl->freq)) + DEFAULT_EFFECTS_OVER_MUSIC - music_level;
      EXPECT_LE(over, MOST_ABOVE_MUSIC) << "sound " << i << " stands " << over << " dB above";
      EXPECT_GE(over, -MOST_BELOW_MUSIC) << "sound " << i << " stands " << -over << " dB below";
   }
}

// As the ear weighs them: every effect sounds close to the others and clearly over the music
// without startling, the two frog calls that the game picks between sound alike, and the great
// events (death, game over, a new high score) are not among the quiet ones.
TEST_F(BuiltSounds, EffectsSoundInBalanceWithEachOtherAndTheMusic)
{
   const SAMPLE *music = get_sample(SFX_MUSIC_GAME);
   ASSERT_NE(music, nullptr);
   double music_heard =
      percentile(window_levels(a_weighted(mono_of(music), music->freq), music->freq), 0.9);
   std::map<int, double> heard;
   std::vector<double> all;
   for (int i : played_effects()) {
      const SAMPLE *spl = get_sample(i);
      ASSERT_NE(spl, nullptr) << "sound " << i;
      heard[i] = loudest(window_levels(a_weighted(mono_of(spl), spl->freq), spl->freq));
      all.push_back(heard[i]);
   }
   double mean = 0.0;
   for (double level : all)
      mean += level / all.size();
   for (auto [i, level] : heard) {
      EXPECT_NEAR(level, mean, BAND_AROUND_MEAN) << "sound " << i;
      double over = level + DEFAULT_EFFECTS_OVER_MUSIC - music_heard;
      EXPECT_GE(over, LEAST_HEARD_ABOVE_MUSIC) << "sound " << i;
      EXPECT_LE(over, MOST_HEARD_ABOVE_MUSIC) << "sound " << i;
   }
   EXPECT_NEAR(heard[SFX_FROG_CALL_A], heard[SFX_FROG_CALL_B], 1.5);
   double median = percentile(all, 0.5);
   for (int i : {SFX_DEATH, SFX_GAME_OVER, SFX_HIGH_SCORE})
      EXPECT_GE(heard[i], median) << "sound " << i;
   EXPECT_GE(heard[SFX_HIGH_SCORE], heard[SFX_BONUS] - 1.0) << "a new high score is the greater";
}

// --- The landing thump --------------------------------------------------------------------------

// The power spectrum of x (a Hann window over it when asked), bins 0 .. n/2 of a plain DFT, and
// the width of a bin in Hz. The sounds are short, so the plain sum is quick enough.
std::vector<double> power_spectrum(const std::vector<double> &x, double rate, bool hann,
                                   double *bin_hz)
{
   const double pi = 3.14159265358979323846;
   size_t n = x.size();
   std::vector<double> windowed(x);
   std::vector<std::complex<double>> turn(n);  // e^(-2 pi i m / n): bin k turns k * i steps of it
   for (size_t i = 0; i < n; i++) {
      if (hann)
         windowed[i] *= 0.5 - 0.5 * std::cos(2.0 * pi * i / (n - 1));
      turn[i] = std::polar(1.0, -2.0 * pi * i / n);
   }
   std::vector<double> power(n / 2 + 1);
   for (size_t k = 0; k < power.size(); k++) {
      std::complex<double> sum = 0.0;
      for (size_t i = 0; i < n; i++)
         sum += windowed[i] * turn[k * i % n];
      power[k] = std::norm(sum) * (k == 0 || 2 * k == n ? 1.0 : 2.0);
   }
   *bin_hz = rate / n;
   return power;
}

// The share of x's energy below a frequency.
double share_below(const std::vector<double> &x, double rate, double hz)
{
   double bin_hz, below = 0.0, all = 0.0;
   std::vector<double> power = power_spectrum(x, rate, false, &bin_hz);
   for (size_t k = 0; k < power.size(); k++) {
      all += power[k];
      if (k * bin_hz < hz)
         below += power[k];
   }
   return below / all;
}

// Frames of a fiftieth of a second: two short notes in a row are told apart, and a frame that
// spans the step between them is not taken for noise.
const double TONE_FRAME_SECONDS = 0.02;
const double TONE_PEAK_SHARE = 0.8;  // a frame whose one peak holds more than this is a pure tone
const double TONE_HEARD_DB = -40.0;  // frames this far below the sound's loudest are not heard

// The longest run, in seconds, of heard frames in which one spectral peak (its bin and the two
// beside it, where a windowed sine spreads) holds most of the frame's energy, whatever its pitch:
// a tone held that long sounds as a note, out of key with the music at the game's random pitch, and
// a run of such notes as a tune.
double longest_pure_tone(const std::vector<double> &x, double rate)
{
   size_t frame = static_cast<size_t>(TONE_FRAME_SECONDS * rate);
   std::vector<double> energy;
   for (size_t at = 0; at + frame <= x.size(); at += frame) {
      double sum = 0.0;
      for (size_t i = at; i < at + frame; i++)
         sum += x[i] * x[i];
      energy.push_back(sum);
   }
   const double loudest = energy.empty() ? 0.0 : *std::max_element(energy.begin(), energy.end());
   int run = 0, longest = 0;
   for (size_t f = 0; f < energy.size(); f++) {
      const size_t at = f * frame;
      double bin_hz;
      std::vector<double> power = power_spectrum(
         std::vector<double>(x.begin() + at, x.begin() + at + frame), rate, true, &bin_hz);
      size_t top = std::max_element(power.begin(), power.end()) - power.begin();
      double peak = 0.0, all = 0.0;
      for (size_t k = 0; k < power.size(); k++) {
         all += power[k];
         if (k + 1 >= top && k <= top + 1)
            peak += power[k];
      }
      const bool heard = energy[f] > loudest * std::pow(10.0, TONE_HEARD_DB / 10.0);
      run = heard && all > 0.0 && peak > TONE_PEAK_SHARE * all ? run + 1 : 0;
      longest = std::max(longest, run);
   }
   return longest * TONE_FRAME_SECONDS;
}

// Every effect speaks through knocks, noise, glides and inharmonic partials rather than notes: none
// holds a pure tone longer than a few frames, not even as two blips of a warning in a row.
TEST_F(BuiltSounds, NoEffectHoldsAPureTone)
{
   const double LONGEST_TONE = 0.12;
   for (int i : played_effects()) {
      const SAMPLE *spl = get_sample(i);
      ASSERT_NE(spl, nullptr) << "sound " << i;
      EXPECT_LE(longest_pure_tone(mono_of(spl), spl->freq), LONGEST_TONE)
         << "sound " << i << ": seconds of one pure tone";
   }
}

// A bouncer's landing is the cue heard most often in play. A laptop speaker gives back almost
// nothing below 100 Hz: the landing must carry its weight above that.
TEST_F(BuiltSounds, LandingThumpIsHeardOnSmallSpeakers)
{
   const SAMPLE *spl = get_sample(SFX_BOUNCER_LAND);
   ASSERT_NE(spl, nullptr);
   EXPECT_LE(share_below(mono_of(spl), spl->freq, 100.0), 0.15)
      << "share of the energy below 100 Hz";
}

}  // namespace
