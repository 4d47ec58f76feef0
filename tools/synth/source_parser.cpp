// source_parser.cpp -- reads the text of a sound source into a score, naming the line of any fault.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Turns the text of a sound source into a Score through one Reader that each step passes along.
// load_source picks song or effect from the file's ending, and parse_source splits the text into
// lines of words and hands them to read_line, which sends each to the open block or to the
// top-level words. A block stays open until a top-level word or the end of the text closes it;
// only then does its voice or instrument enter the score, while track notes are added as they are
// read. Lines therefore depend on what stands above them: tempo before note values, instruments
// before their tracks. Any fault throws SourceError, so no partial score is returned.
SourceError::SourceError(int line, const std::string &message)
   : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
     line(line)
{
}

namespace {

typedef std::vector<std::string> Words;

// The kind of block that is open; it decides which words a line may start with.
enum class Block { none, voice, instrument, track };

// Where the reader stands in the source, and what it has gathered so far.
struct Reader {
   Score score;
   bool song = false;
   // Counts from 1 while lines are read and goes back to 0 after the last, so that a fault found
   // at the end carries no line number.
   int line = 0;
   double tempo = 0.0;  // quarter notes per minute; 0 until a tempo line
   // Set from the meter: 4/4 gives 1.0, 3/4 gives 0.75.
   double bar = 1.0;    // length of a bar in whole notes
   std::string meter = "4/4";
   int loop_bars = 0;  // 0: as many bars as the longest track needs
   Block block = Block::none;
   // Line of the open block's header. Faults that show only when the block closes are reported
   // here, because `line` has moved on by then.
   int block_line = 0;
   Instrument sound;  // the voice or instrument being read
   double voice_start = 0.0;
   // Negative until a length line is read; finish_voice refuses anything not above 0.
   double voice_length = -1.0;
   // 0 means no pitch line yet, which is unambiguous because pitch_value only returns values above
   // 0.
   double pitch_from = 0.0;
   double pitch_to = 0.0;
   // Index into score.instruments, set by the track header before any track line is read.
   int track_instrument = -1;
   double track_end = 0.0;  // whole notes into the track
   double longest_track = 0.0;
   // Header line of that longest track, kept so that finish_song can name it when it overruns the
   // loop.
   int longest_track_line = 0;
   // State of the generator in next_seed; it moves on once for each note added.
   uint32_t seed = 1;
};

// Being noreturn, it lets functions such as pitch_value and sweep_words end in a call to it
// without returning a value.
[[noreturn]] void fail(const Reader &r, const std::string &message)
{
   throw SourceError(r.line, message);
}

std::string quoted(const std::string &word)
{
   return "'" + word + "'";
}

// A comment starts with a word that begins with '#'; a '#' inside a word is a sharp (C#4).
Words split_words(const std::string &line)
{
   std::istringstream in(line);
   Words words;
   std::string word;
   // Extraction skips all whitespace, so a carriage return left by a file read in binary mode
   // never ends up in a word. A word that was read has at least one character, so word[0] exists.
   while (in >> word && word[0] != '#')
      words.push_back(word);
   return words;
}

// Accepts a word only if strtod uses all of it, so "7x" fails. The finite test turns away "inf",
// "nan" and values too large for a double.
bool read_number(const std::string &word, double &value)
{
   // On an empty word strtod would stop at once on the terminator, and the word would pass as 0.
   if (word.empty())
      return false;
   char *end = nullptr;
   value = std::strtod(word.c_str(), &end);
   return *end == '\0' && std::isfinite(value);
}

double number(const Reader &r, const std::string &word, const std::string &what)
{
   double value;
   if (!read_number(word, value))
      fail(r, what + " must be a number, not " + quoted(word));
   return value;
}

double number_in(const Reader &r, const std::string &word, const std::string &what, double low,
                 double high)
{
   double value = number(r, word, what);
   if (value < low || value > high) {
      std::ostringstream range;
      range << what << " must lie between " << low << " and " << high << ", not " << word;
      fail(r, range.str());
   }
   return value;
}

// The counts include the keyword itself: "volume 0.5" has two words.
void expect_count(const Reader &r, const Words &w, size_t low, size_t high,
                  const std::string &usage)
{
   if (w.size() < low || w.size() > high)
      fail(r, "write it as '" + usage + "'");
}

// A line of one word and one number, as in "volume 0.5".
double single_number(const Reader &r, const Words &w, const std::string &what, double low,
                     double high)
{
   expect_count(r, w, 2, 2, w[0] + " NUMBER");
   return number_in(r, w[1], what, low, high);
}

// A note value: "1/8", "3/16", "1/4." (dotted), or whole notes as "1" or "2"; in whole notes.
bool read_note_value(const std::string &word, double &whole)
{
   std::string text = word;
   // The dot is taken off before the number is read, so "1/4." becomes 0.25 * 1.5 = 0.375, and
   // "1." is a dotted whole note of 1.5.
   bool dotted = !text.empty() && text.back() == '.';
   if (dotted)
      text.pop_back();
   size_t slash = text.find('/');
   double top, bottom = 1.0;
   if (slash == std::string::npos) {
      // Without a slash only whole numbers count, so "0.25" is refused here although time_value
      // takes it as seconds.
      if (!read_number(text, top) || top != std::floor(top))
         return false;
   } else if (!read_number(text.substr(0, slash), top) ||
              !read_number(text.substr(slash + 1), bottom)) {
      return false;
   }
   // Besides refusing empty lengths, this keeps a zero denominator out of the division below.
   if (top <= 0 || bottom <= 0)
      return false;
   whole = top / bottom * (dotted ? 1.5 : 1.0);
   return true;
}

// A whole note is four quarters, so it lasts 4 * 60 / tempo seconds: 2 seconds at tempo 120. The
// tempo must be set before this is called; track headers, time_value and finish_song each check
// that.
double seconds_of_whole(const Reader &r, double whole)
{
   return whole * 240.0 / r.tempo;
}

// A time: seconds ("0.25"), or a note value ("3/16") once a tempo is set.
double time_value(const Reader &r, const std::string &word, const std::string &what)
{
   // The slash alone tells the two forms apart, so "1" is one second here, while in a track line
   // it is a whole note. The limit of 60 applies to seconds only.
   if (word.find('/') != std::string::npos) {
      double whole;
      if (!read_note_value(word, whole))
         fail(r, what + " " + quoted(word) + " is not a note value like 1/8");
      if (r.tempo <= 0)
         fail(r, "the note value " + word + " needs a tempo line above it");
      return seconds_of_whole(r, whole);
   }
   return number_in(r, word, what, 0.0, 60.0);
}

// A line of one word and one time, as in "length 0.3".
double single_time(const Reader &r, const Words &w)
{
   expect_count(r, w, 2, 2, w[0] + " TIME");
   return time_value(r, w[1], w[0]);
}

// "C4", "F#3", "Bb2": equal temperament with A4 = 440 Hz.
bool read_note_name(const std::string &word, double &freq)
{
   static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
   if (word.size() < 2 || word[0] < 'A' || word[0] > 'G')
      return false;
   int semitone = steps[word[0] - 'A'];
   size_t i = 1;
   if (word[i] == '#' || word[i] == 'b') {
      semitone += word[i] == '#' ? 1 : -1;
      i++;
   }
   // Exactly one character must remain. The length is tested first, so "C#" fails before its
   // missing digit is looked at.
   if (i + 1 != word.size() || word[i] < '0' || word[i] > '9')
      return false;
   int octave = word[i] - '0';
   // Counts semitones from A4, which stands 9 above C4. A4 gives 9 + 0 - 9 = 0 and so 440 Hz; Bb2
   // gives 10 - 24 - 9 = -23 and so about 116.5 Hz.
   freq = 440.0 * std::pow(2.0, (semitone + 12 * (octave - 4) - 9) / 12.0);
   return true;
}

// Tries the note name first, then a plain frequency above 0 and up to 20000 Hz.
double pitch_value(const Reader &r, const std::string &word)
{
   double freq;
   if (read_note_name(word, freq))
      return freq;
   if (read_number(word, freq) && freq > 0 && freq <= 20000)
      return freq;
   fail(r,
        quoted(word) + " is not a pitch: write a note (C4, F#3, Bb2) or a frequency in Hz (440)");
}

// "FROM" or "FROM -> TO" starting at word `at`; returns false when there is no arrow.
bool sweep_words(const Reader &r, const Words &w, size_t at, const std::string &usage)
{
   if (w.size() == at + 1)
      return false;
   if (w.size() >= at + 3 && w[at + 1] == "->")
      return true;
   fail(r, "write it as '" + usage + "'");
}

void read_wave(Reader &r, const Words &w)
{
   expect_count(r, w, 2, 3, "wave sine|square|triangle|saw|noise [WIDTH%]");
   // Must keep the order of enum Wave, since the index found here is cast straight to it.
   static const char *names[] = {"sine", "square", "triangle", "saw", "noise"};
   int found = -1;
   for (int i = 0; i < 5; i++)
      if (w[1] == names[i])
         found = i;
   if (found < 0)
      fail(r, "unknown wave " + quoted(w[1]) + ": use sine, square, triangle, saw or noise");
   r.sound.wave = static_cast<Wave>(found);
   if (w.size() == 3) {
      if (r.sound.wave != Wave::square)
         fail(r, "only a square wave takes a pulse width");
      std::string width = w[2];
      if (width.empty() || width.back() != '%')
         fail(r, "write the pulse width in percent, as in 25%");
      width.pop_back();
      // Stored as a share of the cycle, so 25% becomes 0.25. The limits of 1 and 99 keep the pulse
      // from being all high or all low.
      r.sound.pulse_width = number_in(r, width, "the pulse width", 1, 99) / 100.0;
   }
}

void read_envelope(Reader &r, const Words &w)
{
   // The keyword plus name and value pairs always make an odd count; an even one means that a name
   // lacks its value.
   if (w.size() < 3 || w.size() % 2 == 0)
      fail(r, "write it as 'envelope attack 0.01 decay 0.1 sustain 0.6 release 0.2'");
   Envelope &e = r.sound.envelope;
   // The parts may come in any order. One left out keeps its present value, and one given twice
   // takes the last.
   for (size_t i = 1; i < w.size(); i += 2) {
      if (w[i] == "attack")
         e.attack = number_in(r, w[i + 1], "attack", 0, 30);
      else if (w[i] == "decay")
         e.decay = number_in(r, w[i + 1], "decay", 0, 30);
      else if (w[i] == "sustain")
         e.sustain = number_in(r, w[i + 1], "sustain", 0, 1);
      else if (w[i] == "release")
         e.release = number_in(r, w[i + 1], "release", 0, 30);
      else
         fail(r, "an envelope has attack, decay, sustain and release, not " + quoted(w[i]));
   }
}

void read_filter(Reader &r, const Words &w)
{
   const std::string usage = "filter lowpass|bandpass|highpass HZ [-> HZ] [q Q]";
   if (w.size() < 3)
      fail(r, "write it as '" + usage + "'");
   if (w[1] == "lowpass")
      r.sound.filter = FilterKind::lowpass;
   else if (w[1] == "bandpass")
      r.sound.filter = FilterKind::bandpass;
   else if (w[1] == "highpass")
      r.sound.filter = FilterKind::highpass;
   else
      fail(r, "unknown filter " + quoted(w[1]) + ": use lowpass, bandpass or highpass");
   Words rest(w.begin(), w.end());
   if (rest.size() >= 2 && rest[rest.size() - 2] == "q") {
      r.sound.resonance = number_in(r, rest.back(), "q", 0.3, 20);
      rest.resize(rest.size() - 2);
   }
   r.sound.cutoff_from = number_in(r, rest[2], "the cutoff", 20, 11000);
   // Without an arrow both ends are equal, so the cutoff stays still.
   r.sound.cutoff_to = sweep_words(r, rest, 2, usage)
                          ? number_in(r, rest[4], "the cutoff", 20, 11000)
                          : r.sound.cutoff_from;
   if (rest.size() > 5)
      fail(r, "write it as '" + usage + "'");
}

// Lines that shape a sound; shared by voices and instruments. False when the word is none of them.
bool read_sound_line(Reader &r, const Words &w)
{
   const std::string &key = w[0];
   if (key == "wave")
      read_wave(r, w);
   else if (key == "envelope")
      read_envelope(r, w);
   else if (key == "filter")
      read_filter(r, w);
   else if (key == "volume")
      r.sound.volume = single_number(r, w, "volume", 0, 4);
   else if (key == "pan")
      r.sound.pan = single_number(r, w, "pan", -1, 1);
   else if (key == "bend")
      r.sound.bend = single_number(r, w, "bend", -48, 48);
   else if (key == "wet")
      r.sound.wet = single_number(r, w, "wet", 0, 1);
   else if (key == "fm") {
      expect_count(r, w, 3, 3, "fm RATIO DEPTH");
      r.sound.fm_ratio = number_in(r, w[1], "the fm ratio", 0.01, 32);
      r.sound.fm_depth = number_in(r, w[2], "the fm depth", 0, 16);
   } else if (key == "vibrato" || key == "tremolo") {
      expect_count(r, w, 3, 3, key + " RATE_HZ DEPTH");
      // Both words share the rate limits, but their depths differ in unit: semitones for vibrato,
      // a share from 0 to 1 for tremolo.
      double rate = number_in(r, w[1], key + " rate", 0, 200);
      if (key == "vibrato") {
         r.sound.vibrato_rate = rate;
         r.sound.vibrato_depth = number_in(r, w[2], "vibrato depth", 0, 12);
      } else {
         r.sound.tremolo_rate = rate;
         r.sound.tremolo_depth = number_in(r, w[2], "tremolo depth", 0, 1);
      }
   } else
      return false;
   return true;
}

// Holds what belongs to a voice alone: when it plays, how long and at which pitch. Instruments get
// these from their track.
bool read_voice_line(Reader &r, const Words &w)
{
   const std::string &key = w[0];
   if (key == "start")
      r.voice_start = single_time(r, w);
   else if (key == "length")
      r.voice_length = single_time(r, w);
   else if (key == "pitch") {
      expect_count(r, w, 2, 4, "pitch FROM [-> TO]");
      r.pitch_from = pitch_value(r, w[1]);
      // A single pitch fills both ends, which makes a steady note.
      r.pitch_to = sweep_words(r, w, 1, "pitch FROM [-> TO]") ? pitch_value(r, w[3]) : r.pitch_from;
      if (w.size() > 4)
         fail(r, "write it as 'pitch FROM [-> TO]'");
   } else
      return false;
   return true;
}

// The arithmetic wraps at 32 bits, as unsigned types do. Each note takes the next value in the
// order of adding, so a source gives the same seeds each time, and a note put in early changes the
// seeds of those after it.
uint32_t next_seed(Reader &r)
{
   r.seed = r.seed * 1664525u + 1013904223u;
   return r.seed;
}

// The instrument must already be in the score, because its bend is looked up there.
void add_note(Reader &r, double start, double hold, double from, double to, int instrument)
{
   Note note;
   note.start = start;
   note.hold = hold;
   note.freq_from = from;
   // The bend moves only the end pitch: a bend of 12 takes a steady 440 Hz note to 880 Hz. On a
   // voice with a sweep it is added on top of the sweep.
   note.freq_to = to * std::pow(2.0, r.score.instruments[instrument].bend / 12.0);
   note.instrument = instrument;
   note.seed = next_seed(r);
   r.score.notes.push_back(note);
}

// Stores the voice as an instrument of its own with a single note. Faults name the header line,
// since the reader already stands on a later line or at the end.
void finish_voice(Reader &r)
{
   if (r.voice_length <= 0)
      throw SourceError(r.block_line, "this voice needs a 'length' line above 0");
   if (r.pitch_from <= 0) {
      if (r.sound.wave != Wave::noise)
         throw SourceError(r.block_line, "this voice needs a 'pitch' line");
      r.pitch_from = r.pitch_to = synth_rate;  // noise that changes every sample: white
   }
   // Goes in before add_note, which reads the bend through the index.
   r.score.instruments.push_back(r.sound);
   int index = static_cast<int>(r.score.instruments.size()) - 1;
   add_note(r, r.voice_start, r.voice_length, r.pitch_from, r.pitch_to, index);
}

void finish_track(Reader &r)
{
   // Strictly longer, so of two equal tracks the first one is remembered.
   if (r.track_end > r.longest_track) {
      r.longest_track = r.track_end;
      r.longest_track_line = r.block_line;
   }
}

// Setting the block back to none makes a second call do nothing, so callers need not know whether
// a block is open.
void finish_block(Reader &r)
{
   if (r.block == Block::voice)
      finish_voice(r);
   else if (r.block == Block::instrument)
      r.score.instruments.push_back(r.sound);
   else if (r.block == Block::track)
      finish_track(r);
   r.block = Block::none;
}

// A linear search over everything stored so far. Voices are in the same list but are given no
// name, so a track's word does not match them.
int find_instrument(const Reader &r, const std::string &name)
{
   for (size_t i = 0; i < r.score.instruments.size(); i++)
      if (r.score.instruments[i].name == name)
         return static_cast<int>(i);
   return -1;
}

void start_block(Reader &r, Block block, const Words &w)
{
   // Must come first: it stores an instrument that ends just above, so that the lookups below can
   // find it, and it still needs the old block_line for its faults.
   finish_block(r);
   r.block = block;
   r.block_line = r.line;
   // Each block starts from the defaults; nothing carries over from the one before.
   r.sound = Instrument();
   if (block == Block::voice) {
      expect_count(r, w, 1, 2,
                   "voice [NAME]");  // the name is for the reader; tracks cannot play a voice
      r.voice_start = 0.0;
      r.voice_length = -1.0;
      r.pitch_from = r.pitch_to = 0.0;
   } else if (block == Block::instrument) {
      expect_count(r, w, 2, 2, "instrument NAME");
      if (find_instrument(r, w[1]) >= 0)
         fail(r, "the instrument " + quoted(w[1]) + " is defined twice");
      r.sound.name = w[1];
   } else {
      expect_count(r, w, 2, 2, "track INSTRUMENT");
      // Track lines turn note values into seconds as they are read, which divides by the tempo.
      if (r.tempo <= 0)
         fail(r, "a track needs a tempo line above it");
      r.track_instrument = find_instrument(r, w[1]);
      if (r.track_instrument < 0)
         fail(r, "no instrument " + quoted(w[1]) + " is defined above this track");
      // Every track starts at time 0, so tracks sound together and not one after another.
      r.track_end = 0.0;
   }
}

// Gives a length in sixteenths for messages: 0.25 becomes "4/16".
std::string whole_text(double whole)
{
   std::ostringstream out;
   out << whole * 16 << "/16";
   return out.str();
}

void check_bar_line(Reader &r)
{
   double into = std::fmod(r.track_end, r.bar);
   // Adding up note values such as 1/12 can land a hair before or after the bar, so a remainder
   // near 0 and one near a full bar both pass.
   if (into > 1e-9 && r.bar - into > 1e-9)
      fail(r, "the bar line '|' falls " + whole_text(into) + " into a " + r.meter + " bar");
}

// The pitches of "C4", of a chord "C3+E3+G3", or none for the rest "r".
std::vector<double> chord_pitches(const Reader &r, const std::string &word)
{
   std::vector<double> pitches;
   if (word == "r")
      return pitches;
   std::istringstream chord(word);
   std::string name;
   double freq;
   while (std::getline(chord, name, '+')) {
      // Only note names work in a track; a plain frequency such as 440 is refused.
      if (!read_note_name(name, freq))
         fail(r, quoted(word) + " is not a note (C4, F#3, Bb2), a chord (C3+E3+G3) or a rest (r)");
      pitches.push_back(freq);
   }
   return pitches;
}

// One line of a track: "NOTE VALUE" pairs, "r VALUE" rests, chords "C3+E3+G3 VALUE", bar lines
// "|" that check the count, and an optional "xN" at the end that plays the line N times.
void read_track_line(Reader &r, const Words &w)
{
   Words items(w.begin(), w.end());
   int repeats = 1;
   if (items.back().size() > 1 && items.back()[0] == 'x') {
      // The x has been checked and is cut off, so "x4" is read as 4. The limits refuse x0.
      repeats = static_cast<int>(number_in(r, items.back().substr(1), "the repeat count", 1, 64));
      items.pop_back();
   }
   // The reference stays valid through the loop, because add_note only adds notes and never
   // instruments.
   const Instrument &sound = r.score.instruments[r.track_instrument];
   // Each pass goes over the whole line again, bar lines included, so a repeat that drifts off the
   // bar is caught.
   for (int pass = 0; pass < repeats; pass++) {
      for (size_t i = 0; i < items.size(); i++) {
         if (items[i] == "|") {
            check_bar_line(r);
            continue;
         }
         // Read before the check for a missing value, so a stray word like "wave" is reported as
         // not being a note.
         std::vector<double> pitches = chord_pitches(r, items[i]);
         if (i + 1 >= items.size())
            fail(r,
                 quoted(items[i]) + " needs a note value after it, as in '" + items[i] + " 1/8'");
         double whole;
         if (!read_note_value(items[i + 1], whole))
            fail(r, quoted(items[i + 1]) + " is not a note value: write 1/4, 1/8, 3/16, 1/4. or 1");
         // All pitches of a chord share one start, and a rest has none, so it adds nothing. At
         // tempo 120 with a gate of 0.9, a 1/4 note is held for 0.45 of its 0.5 seconds.
         for (double freq : pitches)
            add_note(r, seconds_of_whole(r, r.track_end), seconds_of_whole(r, whole) * sound.gate,
                     freq, freq, r.track_instrument);
         // Moves on by the full value, not the gated one, and once per chord.
         r.track_end += whole;
         // Steps over the note value; the loop's own step then reaches the next item.
         i++;
      }
   }
}

void read_meter(Reader &r, const Words &w)
{
   expect_count(r, w, 2, 2, "meter 3/4");
   double whole;
   // A bare number or a dotted value would pass as a note value, so both are ruled out here.
   if (w[1].find('/') == std::string::npos || !read_note_value(w[1], whole) || w[1].back() == '.')
      fail(r, "write the meter as beats/note, as in 4/4 or 6/8");
   r.bar = whole;
   r.meter = w[1];
}

void read_top_line(Reader &r, const Words &w)
{
   const std::string &key = w[0];
   if (key == "level") {
      r.score.level_db = single_number(r, w, "the level (dB below full scale)", -60, -1);
   } else if (key == "tempo") {
      // A second tempo would disagree with the notes already turned into seconds, and finish_song
      // measures the loop with one tempo.
      if (r.tempo > 0)
         fail(r, "the tempo is set twice");
      r.tempo = single_number(r, w, "the tempo", 20, 400);
   } else if (key == "meter") {
      read_meter(r, w);
   } else if (key == "loop") {
      if (!r.song)
         fail(r, "only a .song loops");
      expect_count(r, w, 3, 3, "loop 8 bars");
      if (w[2] != "bars")
         fail(r, "write it as 'loop 8 bars'");
      r.loop_bars = static_cast<int>(number_in(r, w[1], "the loop length", 1, 999));
   } else if (key == "echo") {
      expect_count(r, w, 3, 3, "echo 3/16 0.3");
      r.score.echo_delay = time_value(r, w[1], "the echo delay");
      r.score.echo_feedback = number_in(r, w[2], "the echo feedback", 0, 0.9);
      // time_value lets 0 through, but in a Score a delay of 0 stands for no echo.
      if (r.score.echo_delay <= 0)
         fail(r, "the echo delay must be above 0");
   } else if (key == "seed") {
      // The upper limit is the largest 32-bit value, so the cast cannot overflow, and a double
      // holds every whole number up to it exactly.
      r.seed = static_cast<uint32_t>(single_number(r, w, "the seed", 0, 4294967295.0));
   } else if (key == "voice") {
      start_block(r, Block::voice, w);
   } else if (key == "instrument") {
      start_block(r, Block::instrument, w);
   } else if (key == "track") {
      start_block(r, Block::track, w);
   } else {
      fail(r, "unknown word " + quoted(key));
   }
}

// These words close an open block wherever they stand, so none of them can be used inside one. The
// list has to match the branches of read_top_line.
bool is_top_word(const std::string &key)
{
   static const char *words[] = {"level", "tempo", "meter",      "loop", "echo",
                                 "seed",  "voice", "instrument", "track"};
   for (const char *word : words)
      if (key == word)
         return true;
   return false;
}

void read_line(Reader &r, const Words &w)
{
   const std::string &key = w[0];
   if (is_top_word(key)) {
      // The three headers are left out because start_block closes the old block itself.
      if (key != "voice" && key != "instrument" && key != "track")
         finish_block(r);
      read_top_line(r, w);
   } else if (r.block == Block::track) {
      read_track_line(r, w);
   } else if (r.block == Block::voice) {
      if (!read_sound_line(r, w) && !read_voice_line(r, w))
         fail(r, "unknown word " + quoted(key) + " in a voice");
   } else if (r.block == Block::instrument) {
      // The gate belongs to instruments only: a voice states its held length outright.
      if (key == "gate")
         r.sound.gate = single_number(r, w, "the gate", 0.05, 1);
      else if (!read_sound_line(r, w))
         fail(r, "unknown word " + quoted(key) + " in an instrument");
   } else {
      fail(r, "unknown word " + quoted(key) + " outside a voice, instrument or track");
   }
}

// A cap that keeps a slip of the pen (a tempo of 20, a line repeated 64 times) from filling memory.
const double longest_sound = 300.0;

// Measures to the end of the last hold; releases and echoes are not counted.
void check_length(const Reader &r)
{
   double end = 0.0;
   for (const Note &note : r.score.notes)
      end = std::max(end, note.start + note.hold);
   if (end > longest_sound)
      throw SourceError(0, "the sound runs " + std::to_string(static_cast<int>(end)) +
                              " seconds; at most 300 are allowed");
}

long frames_of(double seconds)
{
   return std::lround(seconds * synth_rate);
}

void finish_song(Reader &r)
{
   if (r.tempo <= 0)
      throw SourceError(0, "a song needs a tempo line");
   if (r.longest_track <= 0)
      throw SourceError(0, "a song needs at least one track with notes");
   // Without a loop line the longest track is rounded up to whole bars: 0.875 in 4/4 gives one
   // bar. The small slack keeps a rounding error just past a bar from adding another.
   double loop_whole =
      r.loop_bars > 0 ? r.loop_bars * r.bar : std::ceil(r.longest_track / r.bar - 1e-9) * r.bar;
   // check_length saw only the notes, so a long loop around a short tune is caught here.
   if (seconds_of_whole(r, loop_whole) > longest_sound)
      throw SourceError(0, "the loop runs longer than 300 seconds");
   if (r.longest_track > loop_whole + 1e-9)
      throw SourceError(r.longest_track_line, "this track runs past the loop of " +
                                                 std::to_string(r.loop_bars) + " bars");
   r.score.looped = true;
   r.score.channels = 2;
   r.score.loop_frames = frames_of(seconds_of_whole(r, loop_whole));
}

}  // namespace

Score parse_source(const std::string &text, bool song)
{
   Reader r;
   r.song = song;
   // Defaults that a level line in the source replaces.
   r.score.level_db = song ? -20.0 : -12.0;
   std::istringstream in(text);
   std::string line;
   while (std::getline(in, line)) {
      // Blank and comment lines count too, so that numbers in messages match the text.
      r.line++;
      Words w = split_words(line);
      if (!w.empty())
         read_line(r, w);
   }
   r.line = 0;
   // No header follows the last block, so without this call its voice or track length would be
   // lost.
   finish_block(r);
   if (r.score.notes.empty())
      throw SourceError(0, "the source has no voice and no notes");
   check_length(r);
   if (song)
      finish_song(r);
   return r.score;
}

Score load_source(const std::string &path)
{
   // Binary mode hands over the bytes as they are; split_words copes with either kind of line end.
   std::ifstream file(path, std::ios::binary);
   if (!file)
      throw SourceError(0, "cannot read the file");
   std::ostringstream text;
   text << file.rdbuf();
   const std::string ending = ".song";
   // The length is tested first, as a path shorter than the ending would make the start position
   // wrap around.
   bool song = path.size() >= ending.size() &&
               path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
   return parse_source(text.str(), song);
}
