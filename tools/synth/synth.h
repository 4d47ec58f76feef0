// synth.h -- the game's own synthesizer: sound sources (.sfx, .song) read into a score, rendered to
// PCM, written as WAV.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Every render is made at this rate; the game plays samples at their recorded rate.
const int synth_rate = 22050;

enum class Wave { sine, square, triangle, saw, noise };
enum class FilterKind { none, lowpass, bandpass, highpass };

// Times in seconds, sustain as a fraction of the peak.
struct Envelope {
   double attack = 0.005;
   double decay = 0.05;
   double sustain = 1.0;
   double release = 0.05;
};

// One timbre: everything about a sound except when it plays and at which pitch.
struct Instrument {
   std::string name;
   Wave wave = Wave::sine;
   double pulse_width = 0.5;  // square waves only: share of the cycle spent high
   Envelope envelope;
   double volume = 1.0;
   double pan = 0.0;   // -1 left .. +1 right; only songs are stereo
   double gate = 0.9;  // share of a track note's length that the note is held
   double bend = 0.0;  // semitones the pitch slides while a note is held
   FilterKind filter = FilterKind::none;
   double cutoff_from = 0.0;    // Hz at the start of a note ...
   double cutoff_to = 0.0;      // ... and at the end of its hold
   double resonance = 0.7;      // filter Q
   double vibrato_rate = 0.0;   // Hz
   double vibrato_depth = 0.0;  // semitones
   double tremolo_rate = 0.0;   // Hz
   double tremolo_depth = 0.0;  // 0 none .. 1 full
   double fm_ratio = 0.0;       // frequency of the modulating sine, in multiples of the pitch
   double fm_depth = 0.0;  // modulation index (radians) at full envelope; fades with the envelope
   double wet = 1.0;       // share of the sound sent into the score's echo
};

// One sounding note: held for `hold` seconds, then released by its instrument's envelope.
struct Note {
   double start = 0.0;
   double hold = 0.0;
   double freq_from = 0.0;  // Hz; the pitch glides exponentially to freq_to over the hold
   double freq_to = 0.0;
   int instrument = 0;
   uint32_t seed = 0;  // noise of this note
};

struct Score {
   bool looped = false;  // songs loop: tails past the end wrap onto the start
   int channels = 1;
   long loop_frames = 0;     // exact length of a looped render
   double level_db = -12.0;  // loudest tenth of a second, RMS, in dB below full scale
   double echo_delay = 0.0;  // seconds; 0 for no echo
   double echo_feedback = 0.0;
   std::vector<Instrument> instruments;
   std::vector<Note> notes;
};

// A source that cannot be rendered; `line` is 0 when the fault is the file as a whole.
struct SourceError : std::runtime_error {
   int line;
   SourceError(int line, const std::string &message);
};

// Reads a source text; `song` selects the rules of .song files (looped, stereo).
Score parse_source(const std::string &text, bool song);

// Reads a source file; a name ending in ".song" is a song, anything else an effect.
Score load_source(const std::string &path);

// Interleaved 16-bit frames.
struct Pcm {
   int channels = 1;
   std::vector<int16_t> samples;
   long frames() const { return static_cast<long>(samples.size()) / channels; }
};

// Renders and levels a score; throws SourceError when it makes no sound at all.
Pcm render_score(const Score &score);

// Writes a 16-bit PCM WAV file at synth_rate; throws std::runtime_error when it cannot.
void write_wav(const std::string &path, const Pcm &pcm);
