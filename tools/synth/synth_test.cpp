// synth_test.cpp -- checks of the synthesizer: loop seams, loop lengths, levels, offsets,
// determinism, the game's sources, errors.
#include "synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Runs sources through parse_source or load_source and render_score, then measures the samples
// that come out. Short texts written in the tests check loops, levels, pulse offsets and echo
// against numbers worked out by hand, while the sources named in the catalogue are rendered from
// disk and checked for balance, length and clean ends. Helpers split the interleaved samples by
// channel and measure steps, loudness and mean. A table of faulty texts pins down the line and
// wording of the parser's messages.
std::string source_dir()
{
   return std::string(MIREFEN_SOURCE_DIR) + "/data/";
}

// The sources named by the sound catalogue, in catalogue order.
std::vector<std::string> catalogue_sources()
{
   // A manifest that cannot be opened yields no lines and so an empty list, which the count check
   // in the catalogue test turns into a failure.
   std::ifstream manifest(source_dir() + "sfx.manifest");
   std::vector<std::string> sources;
   std::string line;
   while (std::getline(manifest, line)) {
      std::istringstream words(line);
      std::string index, name, kind, source;
      // Only the first four words matter. Lines with fewer, blank ones among them, are skipped, as
      // are those starting with '#'.
      if (words >> index >> name >> kind >> source && index[0] != '#')
         sources.push_back(source);
   }
   return sources;
}

std::vector<int> channel_of(const Pcm &pcm, int ch)
{
   std::vector<int> samples;
   // Samples are interleaved, so a channel is every pcm.channels-th sample from its own offset: 1,
   // 3, 5 for the right side of a stereo piece.
   for (size_t i = ch; i < pcm.samples.size(); i += pcm.channels)
      samples.push_back(pcm.samples[i]);
   return samples;
}

// The largest jump between neighbouring samples; the step from last back to first is left out,
// because that is what it gets compared with. Gives 0 for fewer than two samples.
int largest_inner_step(const std::vector<int> &s)
{
   int step = 0;
   for (size_t i = 1; i < s.size(); i++)
      step = std::max(step, std::abs(s[i] - s[i - 1]));
   return step;
}

// A looped piece must pass from its last frame to its first no more abruptly than it ever moves
// inside.
void expect_smooth_seam(const Pcm &pcm)
{
   for (int ch = 0; ch < pcm.channels; ch++) {
      std::vector<int> s = channel_of(pcm, ch);
      // Needs at least one frame, as front and back are read without a check.
      EXPECT_LE(std::abs(s.front() - s.back()), largest_inner_step(s)) << "channel " << ch;
   }
}

// Loudness of samples from `from` up to but not including `to`, where 32767 is 0 dB; a constant
// 3276.7 would give -20. The range must not be empty and must lie inside the samples.
double rms_db(const std::vector<int> &s, size_t from, size_t to)
{
   double sum = 0.0;
   for (size_t i = from; i < to; i++)
      sum += static_cast<double>(s[i]) * s[i];
   return 20.0 * std::log10(std::sqrt(sum / (to - from)) / 32767.0);
}

// A low sine held across the loop end: cutting its tail there would jump by its full height,
// while inside it never moves more than a few hundredths of that per frame.
const char *held_across_the_seam = "tempo 120\n"
                                   "loop 2 bars\n"
                                   "instrument hum\n"
                                   "  wave sine\n"
                                   "  envelope attack 0.01 decay 0 sustain 1 release 1.5\n"
                                   "  gate 1\n"
                                   "track hum\n"
                                   "  r 1 | C3 1 |\n";

TEST(SynthLoop, TailsPastTheEndWrapOntoTheStartWithoutAJump)
{
   Pcm pcm = render_score(parse_source(held_across_the_seam, true));
   expect_smooth_seam(pcm);
   std::vector<int> left = channel_of(pcm, 0);
   // The note starts at 2 s and is held to the loop end at 4 s, so its 1.5 s release falls past
   // the end. The first bar is a rest, which leaves that tail as the only sound in these first 0.1
   // s.
   EXPECT_GT(rms_db(left, 0, 2205), -40.0) << "the released tail should sound at the start";
   EXPECT_LE(std::abs(left.front()), largest_inner_step(left))
      << "the loop should start at a zero crossing";
}

TEST(SynthLoop, LoopLengthIsExactInFrames)
{
   EXPECT_EQ(render_score(parse_source(held_across_the_seam, true)).frames(),
             88200);  // 8 beats at 120
   // One bar is written but three are asked for, so the length must come from the loop line and
   // not from the notes.
   const char *waltz =
      "tempo 97\nmeter 3/4\nloop 3 bars\ninstrument a\ntrack a\n  C4 1/4 E4 1/4 G4 1/4 |\n";
   EXPECT_EQ(render_score(parse_source(waltz, true)).frames(),
             122753);  // 9 beats: 122752.58 frames
   // The notes fill 7/8 of a 4/4 bar; rounded up to one bar at tempo 120 that is 2 s, or 44100
   // frames.
   const char *no_loop_line = "tempo 120\ninstrument a\ntrack a\n  C4 1/4 E4 1/4 G4 1/4 C5 1/8\n";
   EXPECT_EQ(render_score(parse_source(no_loop_line, true)).frames(), 44100)
      << "rounds up to whole bars";
}

TEST(SynthLevel, LoudestTenthOfASecondSitsAtTheLevel)
{
   const char *steady = "level -20\nvoice\n  wave sine\n  pitch 441\n  length 1\n";
   std::vector<int> s = channel_of(render_score(parse_source(steady, false)), 0);
   // A window of 0.1 s starting at 0.5 s, well away from the attack and the release.
   EXPECT_NEAR(rms_db(s, 11025, 13230), -20.0, 0.2);
   const char *loud = "level -1\nvoice\n  wave square\n  pitch 200\n  length 0.5\n";
   std::vector<int> limited = channel_of(render_score(parse_source(loud, false)), 0);
   int peak = 0;
   for (int v : limited)
      peak = std::max(peak, std::abs(v));
   // 1 dB below 32767 is about 29203.6, so the limit leaves barely more than one step for
   // rounding.
   EXPECT_LE(peak, 29205) << "a level above the ceiling is held at -1 dB peak";
}

// The average as a share of full scale, so that tolerances do not depend on the sample format. The
// list must not be empty.
double mean_of(const std::vector<int> &s)
{
   double sum = 0.0;
   for (int v : s)
      sum += v;
   return sum / s.size() / 32767.0;
}

// A pulse high for w of its cycle averages 2w - 1 unless it is centred; under a lowpass (which
// passes an offset) and a tremolo that offset would be a hum at the tremolo's rate.
TEST(SynthWaves, PulsesOfEveryWidthAverageZero)
{
   // Left uncentred, a 10% pulse would average -0.8 and an 85% one +0.7, while 50% balances by
   // itself.
   for (int width : {10, 30, 50, 85}) {
      std::string pulse = "voice\n  wave square " + std::to_string(width) +
                          "%\n  pitch 210\n  length 0.5\n  filter lowpass 800\n"
                          "  tremolo 12 0.8\n";
      std::vector<int> s = channel_of(render_score(parse_source(pulse, false)), 0);
      EXPECT_NEAR(mean_of(s), 0.0, 0.002) << width << "%";
   }
}

TEST(SynthEcho, OnlyWhatIsSentToTheEchoRepeats)
{
   std::string beep = "echo 0.2 0.5\nvoice\n  wave sine\n  pitch 440\n  length 0.1\n";
   long sent = render_score(parse_source(beep, false)).frames();
   // The added line lands in the voice, since that is the last block of the text and still open.
   long dry = render_score(parse_source(beep + "  wet 0\n", false)).frames();
   EXPECT_EQ(dry, std::lround(0.15 * synth_rate)) << "held 0.1 s, released in 0.05 s, no echo";
   // 0.5^6 is about 0.016 and still above 1%, while 0.5^7 is about 0.008 and below it. Each repeat
   // adds 4410 frames.
   EXPECT_EQ(sent, dry + 6 * std::lround(0.2 * synth_rate)) << "0.5 to 0.5^6: six repeats above 1%";
}

TEST(SynthSources, EveryCatalogueSourceRendersLevelledAndQuietAtItsEnds)
{
   std::vector<std::string> sources = catalogue_sources();
   // Must change along with the manifest whenever a source is added or removed.
   ASSERT_EQ(sources.size(), 14u);
   for (const std::string &source : sources) {
      SCOPED_TRACE(source);
      Pcm pcm = render_score(load_source(source_dir() + source));
      bool song = source.find(".song") != std::string::npos;
      EXPECT_EQ(pcm.channels, song ? 2 : 1);
      for (int ch = 0; ch < pcm.channels; ch++)
         EXPECT_NEAR(mean_of(channel_of(pcm, ch)), 0.0, 0.005) << "channel " << ch;
      // A song need not begin in silence, because tails wrap onto its start; it is held to a
      // smooth seam instead. An effect plays once, so it has to begin and end on exactly 0 or it
      // would click.
      if (song) {
         EXPECT_GE(pcm.frames(), 15 * synth_rate);
         expect_smooth_seam(pcm);
      } else {
         EXPECT_LE(pcm.frames(), 7 * synth_rate);
         EXPECT_EQ(pcm.samples.front(), 0);
         EXPECT_EQ(pcm.samples.back(), 0);
      }
   }
}

// Returns the raw bytes, and an empty string when the file cannot be opened.
std::string read_file(const std::string &path)
{
   std::ifstream file(path, std::ios::binary);
   std::ostringstream bytes;
   bytes << file.rdbuf();
   return bytes.str();
}

TEST(SynthSources, SameSourceGivesTheSameWavBytes)
{
   std::string first = "synth_test_first.wav", second = "synth_test_second.wav";
   // One effect and one song, so that both sets of rules are covered.
   for (const char *source : {"sfx/bouncer_land.sfx", "sfx/music_game.song"}) {
      write_wav(first, render_score(load_source(source_dir() + source)));
      write_wav(second, render_score(load_source(source_dir() + source)));
      std::string bytes = read_file(first);
      // A plain PCM WAV header takes 44 bytes, so this proves that there are samples; two empty
      // reads would otherwise compare as equal.
      EXPECT_GT(bytes.size(), 44u);
      EXPECT_EQ(bytes, read_file(second)) << source;
   }
   // The files are written to the working directory, so they are taken away again.
   std::remove(first.c_str());
   std::remove(second.c_str());
}

// One faulty text with the rules to read it by, the line the error must carry (0 for the source as
// a whole) and a piece of the message it must contain.
struct BrokenSource {
   const char *text;
   bool song;
   int line;
   const char *says;
};

TEST(SynthErrors, BrokenSourcesNameTheLineAndTheFault)
{
   // Each text is meant to have one fault that stops the parser. Faults seen only when a block
   // closes expect the header's line, as with the voice that lacks a length, and the case with an
   // empty line inside its track shows that blank lines are counted.
   const BrokenSource cases[] = {
      {"voice\n  wave sqare\n  pitch C4\n  length 1\n", false, 2, "unknown wave 'sqare'"},
      {"voice\n  wave square 120%\n", false, 2, "pulse width must lie between 1 and 99"},
      {"voice\n  wave sine\n  pitch C4\n", false, 1, "needs a 'length' line"},
      {"voice\n  pitch H4\n", false, 2, "'H4' is not a pitch"},
      {"voice\n  pitch C4 ->\n", false, 2, "pitch FROM [-> TO]"},
      {"voice\n  length 1/8\n", false, 2, "needs a tempo line"},
      {"voice\n  envelope attack 0.1 hold 2\n", false, 2, "not 'hold'"},
      {"voice\n  filter lowpass 500 ->\n", false, 2, "filter lowpass|bandpass|highpass"},
      {"voice\n  gate 0.5\n", false, 2, "unknown word 'gate' in a voice"},
      {"level 3\n", false, 1, "level (dB below full scale) must lie between -60 and -1"},
      {"envelope attack 1\n", false, 1, "outside a voice"},
      {"loop 4 bars\n", false, 1, "only a .song loops"},
      {"instrument a\ntrack a\n", false, 2, "needs a tempo line"},
      {"tempo 100\ntrack lead\n", false, 2, "no instrument 'lead'"},
      {"tempo 100\ninstrument a\ninstrument a\n", false, 3, "defined twice"},
      {"tempo 100\ninstrument a\ntrack a\n  C4 1/4 |\n", false, 4, "falls 4/16 into a 4/4 bar"},
      {"tempo 100\ninstrument a\ntrack a\n  C4\n", false, 4, "needs a note value"},
      {"tempo 100\ninstrument a\ntrack a\n  wave sine\n", false, 4, "'wave' is not a note"},
      {"tempo 20\ninstrument a\ntrack a\n  C4 4 x64\n", false, 0, "at most 300"},
      {"tempo 20\nloop 120 bars\ninstrument a\ntrack a\n  C4 1\n", true, 0, "longer than 300"},
      {"tempo 100\ninstrument a\ntrack a\n  C4 1/7x\n", false, 4, "'1/7x' is not a note value"},
      {"tempo 100\ninstrument a\ntrack a\n\n  C4 1/4 x0\n", false, 5, "repeat count"},
      {"tempo 100\nloop 1 bars\ninstrument a\ntrack a\n  C4 1 C4 1\n", true, 4,
       "runs past the loop"},
      {"voice\n  pitch C4\n  length 1\n", true, 0, "a song needs a tempo line"},
      {"# nothing but a comment\n", false, 0, "no voice and no notes"},
   };
   for (const BrokenSource &c : cases) {
      SCOPED_TRACE(c.text);
      try {
         parse_source(c.text, c.song);
         // Reached only when the parser did not throw, so a source that is wrongly accepted fails
         // the test.
         ADD_FAILURE() << "accepted";
      } catch (const SourceError &e) {
         EXPECT_EQ(e.line, c.line);
         EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
         if (c.line > 0) {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u);
         }
      }
   }
}

TEST(SynthErrors, SilentSourceIsRefused)
{
   // A volume of 0 is within the parser's limits, so parsing succeeds and the refusal has to come
   // from render_score.
   Score score = parse_source("voice\n  volume 0\n  pitch C4\n  length 0.1\n", false);
   EXPECT_THROW(render_score(score), SourceError);
}

}  // namespace
