// renderer.cpp -- plays a score into levelled 16-bit PCM: oscillators, envelopes, filters, echo,
// loop wrap.
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace {

const double two_pi = 6.283185307179586;
const double peak_ceiling_db = -1.0;  // headroom left for the Vorbis encoder
const long loudness_window = synth_rate / 10;

typedef std::vector<double> Pair[2];  // left and right, or a mono channel and an unused one

// The channels being mixed, and what is sent into the echo; a looped mix has a fixed length and
// wraps whatever runs past it.
struct Mix {
   bool looped = false;
   int channels = 1;
   Pair channel;
   Pair echo_send;
   long frames() const { return static_cast<long>(channel[0].size()); }
};

struct Oscillator {
   double phase = 0.0;
   double fm_phase = 0.0;
   double held = 0.0;  // current noise value
   uint32_t noise = 0;
};

// Topology-preserving state-variable filter: stays stable while its cutoff sweeps.
struct FilterState {
   double ic1 = 0.0;
   double ic2 = 0.0;
};

double glide(double from, double to, double progress)
{
   return from * std::pow(to / from, progress);
}

double next_noise(uint32_t &state)
{
   state = state * 1664525u + 1013904223u;
   return (state >> 8) / 8388608.0 - 1.0;
}

// Softens the jump of a square or saw edge so high notes do not alias into harsh whistles.
double poly_blep(double phase, double step)
{
   if (phase < step) {
      double t = phase / step;
      return t + t - t * t - 1.0;
   }
   if (phase > 1.0 - step) {
      double t = (phase - 1.0) / step;
      return t * t + t + t + 1.0;
   }
   return 0.0;
}

double wave_value(const Instrument &sound, const Oscillator &osc, double p, double step)
{
   switch (sound.wave) {
   case Wave::sine:
      return std::sin(two_pi * p);
   case Wave::triangle:
      return 1.0 - 4.0 * std::fabs(p - 0.5);
   case Wave::saw:
      return 2.0 * p - 1.0 - poly_blep(p, step);
   case Wave::square: {
      // A pulse w of the cycle high averages 2w - 1; taking that off keeps a narrow pulse from
      // carrying a constant offset, which every envelope and tremolo would turn into a thump.
      double w = sound.pulse_width;
      return (p < w ? 1.0 : -1.0) - (2.0 * w - 1.0) + poly_blep(p, step) -
             poly_blep(std::fmod(p + 1.0 - w, 1.0), step);
   }
   case Wave::noise:
      return osc.held;
   }
   return 0.0;
}

// Noise takes a new value `freq` times a second: high pitches hiss, low ones rumble. `bend` is
// the frequency modulation's share of a cycle added to the phase.
double oscillate(const Instrument &sound, Oscillator &osc, double freq, double bend)
{
   double step = freq / synth_rate;
   if (sound.wave != Wave::noise)
      step = std::min(step, 0.45);
   double phase = osc.phase + bend;
   double value = wave_value(sound, osc, phase - std::floor(phase), step);
   osc.phase += step;
   if (osc.phase >= 1.0) {
      osc.phase -= std::floor(osc.phase);
      if (sound.wave == Wave::noise)
         osc.held = next_noise(osc.noise);
   }
   return value;
}

double fm_bend(const Instrument &sound, Oscillator &osc, double freq, double level)
{
   if (sound.fm_depth <= 0.0)
      return 0.0;
   double bend = sound.fm_depth / two_pi * level * std::sin(two_pi * osc.fm_phase);
   osc.fm_phase += sound.fm_ratio * freq / synth_rate;
   osc.fm_phase -= std::floor(osc.fm_phase);
   return bend;
}

double filter_sample(const Instrument &sound, FilterState &f, double cutoff, double in)
{
   double g = std::tan(M_PI * std::min(cutoff, 0.45 * synth_rate) / synth_rate);
   double k = 1.0 / sound.resonance;
   double a1 = 1.0 / (1.0 + g * (g + k));
   double a2 = g * a1;
   double a3 = g * a2;
   double v3 = in - f.ic2;
   double v1 = a1 * f.ic1 + a2 * v3;
   double v2 = f.ic2 + a2 * f.ic1 + a3 * v3;
   f.ic1 = 2.0 * v1 - f.ic1;
   f.ic2 = 2.0 * v2 - f.ic2;
   switch (sound.filter) {
   case FilterKind::lowpass:
      return v2;
   case FilterKind::bandpass:
      return k * v1;
   case FilterKind::highpass:
      return in - k * v1 - v2;
   case FilterKind::none:
      break;
   }
   return in;
}

// Attack and release never drop below a few milliseconds: a note must start and end at zero.
double attack_time(const Envelope &e)
{
   return std::max(e.attack, 0.002);
}
double release_time(const Envelope &e)
{
   return std::max(e.release, 0.005);
}

double held_level(const Envelope &e, double t)
{
   double attack = attack_time(e);
   if (t < attack)
      return t / attack;
   t -= attack;
   if (t < e.decay)
      return 1.0 - (1.0 - e.sustain) * t / e.decay;
   return e.sustain;
}

double envelope_level(const Envelope &e, double t, double hold)
{
   if (t < hold)
      return held_level(e, t);
   double left = 1.0 - (t - hold) / release_time(e);
   return left > 0.0 ? held_level(e, hold) * left * left : 0.0;
}

double tremolo_gain(const Instrument &sound, double t)
{
   return 1.0 - sound.tremolo_depth * 0.5 * (1.0 - std::cos(two_pi * sound.tremolo_rate * t));
}

std::vector<double> render_note(const Note &note, const Instrument &sound)
{
   long frames =
      static_cast<long>(std::ceil((note.hold + release_time(sound.envelope)) * synth_rate));
   std::vector<double> out(frames);
   Oscillator osc;
   osc.noise = note.seed;
   osc.held = next_noise(osc.noise);
   FilterState filter;
   for (long i = 0; i < frames; i++) {
      double t = static_cast<double>(i) / synth_rate;
      double progress = note.hold > 0.0 ? std::min(t / note.hold, 1.0) : 1.0;
      double freq = glide(note.freq_from, note.freq_to, progress);
      freq *= std::pow(2.0, sound.vibrato_depth / 12.0 * std::sin(two_pi * sound.vibrato_rate * t));
      double level = envelope_level(sound.envelope, t, note.hold);
      double value = oscillate(sound, osc, freq, fm_bend(sound, osc, freq, level));
      if (sound.filter != FilterKind::none)
         value = filter_sample(sound, filter, glide(sound.cutoff_from, sound.cutoff_to, progress),
                               value);
      out[i] = value * level * tremolo_gain(sound, t) * sound.volume;
   }
   return out;
}

// Adds `value` at `frame` of channel `ch`, wrapping round a looped mix and growing a one-shot one
// (both channels of the pair, so they stay the same length).
void add_at(const Mix &mix, Pair &pair, int ch, long frame, double value)
{
   if (mix.looped) {
      frame %= static_cast<long>(pair[ch].size());
   } else if (frame >= static_cast<long>(pair[ch].size())) {
      pair[0].resize(frame + 1, 0.0);
      pair[1].resize(frame + 1, 0.0);
   }
   pair[ch][frame] += value;
}

void mix_note(Mix &mix, const Note &note, const Instrument &sound, bool echo)
{
   std::vector<double> samples = render_note(note, sound);
   long start = std::lround(note.start * synth_rate);
   double angle = (sound.pan + 1.0) * M_PI / 4.0;  // equal power across the field
   double gain[2] = {mix.channels == 2 ? std::cos(angle) : 1.0, std::sin(angle)};
   bool send = echo && sound.wet > 0.0;
   for (long i = 0; i < static_cast<long>(samples.size()); i++) {
      for (int ch = 0; ch < mix.channels; ch++) {
         add_at(mix, mix.channel, ch, start + i, samples[i] * gain[ch]);
         if (send)
            add_at(mix, mix.echo_send, ch, start + i, samples[i] * gain[ch] * sound.wet);
      }
   }
}

// Repeats of what was sent to the echo, each `delay` later and `feedback` times softer, until
// they fade out.
void add_echo(Mix &mix, double delay, double feedback)
{
   long step = std::lround(delay * synth_rate);
   double gain = feedback;
   for (int tap = 1; tap <= 16 && gain >= 0.01; tap++, gain *= feedback)
      for (int ch = 0; ch < mix.channels; ch++)
         for (long i = 0; i < static_cast<long>(mix.echo_send[ch].size()); i++)
            if (mix.echo_send[ch][i] != 0.0)
               add_at(mix, mix.channel, ch, i + tap * step, mix.echo_send[ch][i] * gain);
}

// RMS of the loudest tenth of a second: short effects and long music are levelled alike.
double loudest_rms(const Mix &mix)
{
   long frames = mix.frames();
   long window = std::min(loudness_window, frames);
   long span = mix.looped ? frames + window : frames;
   std::vector<double> sums(span + 1, 0.0);
   for (long i = 0; i < span; i++) {
      double power = 0.0;
      for (int ch = 0; ch < mix.channels; ch++)
         power += mix.channel[ch][i % frames] * mix.channel[ch][i % frames];
      sums[i + 1] = sums[i] + power / mix.channels;
   }
   double loudest = 0.0;
   for (long i = 0; i + window <= span; i++)
      loudest = std::max(loudest, sums[i + window] - sums[i]);
   return std::sqrt(loudest / window);
}

double peak_of(const Mix &mix)
{
   double peak = 0.0;
   for (int ch = 0; ch < mix.channels; ch++)
      for (double v : mix.channel[ch])
         peak = std::max(peak, std::fabs(v));
   return peak;
}

double level_gain(const Mix &mix, double level_db)
{
   double rms = loudest_rms(mix);
   double peak = peak_of(mix);
   if (rms <= 0.0 || peak <= 0.0)
      throw SourceError(0, "the source makes no sound");
   double gain = std::pow(10.0, level_db / 20.0) / rms;
   return std::min(gain, std::pow(10.0, peak_ceiling_db / 20.0) / peak);
}

// A looped piece starts playing from its first frame, so it should start where every channel is
// near silent. The loop is turned back by up to this much to start at such a frame; the piece
// then opens with a few milliseconds of its own ending, which is what it plays there anyway.
const long longest_lead_in = synth_rate / 50;

long quietest_start(const Mix &mix)
{
   long frames = mix.frames();
   long best = 0;
   double quietest = 1e300;
   for (long back = 0; back < std::min(longest_lead_in, frames); back++) {
      long frame = (frames - back) % frames;
      double loudness = 0.0;
      for (int ch = 0; ch < mix.channels; ch++)
         loudness += std::fabs(mix.channel[ch][frame]);
      if (loudness < quietest) {
         quietest = loudness;
         best = frame;
      }
   }
   return best;
}

int16_t to_pcm(double value)
{
   double clipped = std::max(-1.0, std::min(1.0, value));
   return static_cast<int16_t>(std::lround(clipped * 32767.0));
}

}  // namespace

Pcm render_score(const Score &score)
{
   Mix mix;
   mix.looped = score.looped;
   mix.channels = score.channels;
   bool echo = std::lround(score.echo_delay * synth_rate) > 0 && score.echo_feedback > 0.0;
   for (int ch = 0; ch < 2; ch++) {
      mix.channel[ch].assign(score.looped ? score.loop_frames : 1, 0.0);
      mix.echo_send[ch].assign(score.looped ? score.loop_frames : 1, 0.0);
   }
   for (const Note &note : score.notes)
      mix_note(mix, note, score.instruments[note.instrument], echo);
   if (echo)
      add_echo(mix, score.echo_delay, score.echo_feedback);
   double gain = level_gain(mix, score.level_db);
   Pcm pcm;
   pcm.channels = mix.channels;
   pcm.samples.reserve(mix.frames() * mix.channels);
   long first = mix.looped ? quietest_start(mix) : 0;
   for (long i = 0; i < mix.frames(); i++)
      for (int ch = 0; ch < mix.channels; ch++)
         pcm.samples.push_back(to_pcm(mix.channel[ch][(first + i) % mix.frames()] * gain));
   return pcm;
}
