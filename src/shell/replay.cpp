// replay.cpp -- replay files: the format, reading it back with every check, and keeping the last
// and the best game.
//
// The format, every number little-endian:
//   magic "MFR\x1a", format version (2 bytes), the game's version (1 byte of length, then text),
//   seed (4), draws before the game (8), effects and music volumes (4 + 4), best score before
//   the game (4), ticks (4), final score (4), ending (1), date (8, seconds since 1970),
//   the input's length in bytes (4) and the input, the checkpoints' count (4) and the
//   checkpoints (6 bytes each), and last the FNV-1a hash of everything before it (4).
// The input is a list of entries, one byte of held keys each (bits 0..5; bit 6 set when presses
// follow) and a count in 7-bit groups, low first: without presses the count of ticks in a row that
// held those keys, with them the count of presses of the one tick, and then the presses.
#include "shell/replay.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "shell/files.h"
#include "shell/product.h"

int record_replays = 0;

static const unsigned char MAGIC[4] = {'M', 'F', 'R', 0x1a};
static const int FORMAT_VERSION = 1;
static const unsigned char PRESSES_FOLLOW = 0x40;
static const unsigned char HELD_BITS = 0x3f;
static const size_t LONGEST_VERSION = 16;
static const size_t CHECKPOINT_BYTES = 6;
static const size_t LARGEST_FILE = 16u << 20;        // a day of play takes about a megabyte
static const unsigned MOST_TICKS = 50u * 86400 * 7;  // a week of play
static const unsigned char LARGEST_KEY = 127;        // scancodes are below the library's KEY_MAX

unsigned fingerprint(const void *bytes, size_t size)
{
   const unsigned char *p = static_cast<const unsigned char *>(bytes);
   unsigned hash = 2166136261u;
   for (size_t i = 0; i < size; i++)
      hash = (hash ^ p[i]) * 16777619u;
   return hash;
}

// --- Writing ---

namespace {

struct Writer {
   std::vector<unsigned char> bytes;

   void put(unsigned long long value, int size)
   {
      for (int i = 0; i < size; i++)
         bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
   }
   void put_count(unsigned value)
   {
      do {
         const unsigned char group = value & 0x7f;
         value >>= 7;
         bytes.push_back(value ? group | 0x80 : group);
      } while (value);
   }
};

// A run's first tick takes an entry of its own when it has presses; its other ticks take one.
std::vector<unsigned char> encode_input(const std::vector<InputRun> &input)
{
   Writer w;
   for (const InputRun &run : input) {
      unsigned rest = run.count;
      if (!run.presses.empty()) {
         w.bytes.push_back(run.held | PRESSES_FOLLOW);
         w.put_count(static_cast<unsigned>(run.presses.size()));
         w.bytes.insert(w.bytes.end(), run.presses.begin(), run.presses.end());
         rest--;
      }
      if (rest > 0) {
         w.bytes.push_back(run.held);
         w.put_count(rest);
      }
   }
   return w.bytes;
}

}  // namespace

std::vector<unsigned char> encode_replay(const Replay &r)
{
   Writer w;
   w.bytes.assign(MAGIC, MAGIC + sizeof MAGIC);
   w.put(FORMAT_VERSION, 2);
   const std::string version = r.version.substr(0, LONGEST_VERSION);
   w.put(version.size(), 1);
   w.bytes.insert(w.bytes.end(), version.begin(), version.end());
   w.put(r.seed, 4);
   w.put(r.draws_before, 8);
   w.put(static_cast<unsigned>(r.sound_volume), 4);
   w.put(static_cast<unsigned>(r.music_volume), 4);
   w.put(static_cast<unsigned>(r.best_before), 4);
   w.put(ticks_in(r.input), 4);
   w.put(static_cast<unsigned>(r.final_score), 4);
   w.put(static_cast<unsigned>(r.ending), 1);
   w.put(static_cast<unsigned long long>(r.date), 8);
   const std::vector<unsigned char> input = encode_input(r.input);
   w.put(input.size(), 4);
   w.bytes.insert(w.bytes.end(), input.begin(), input.end());
   w.put(r.checkpoints.size(), 4);
   for (const Checkpoint &c : r.checkpoints) {
      w.put(c.player, 2);
      w.bytes.insert(w.bytes.end(), {c.actors, c.score, c.marked, c.draws});
   }
   w.put(fingerprint(w.bytes.data(), w.bytes.size()), 4);
   return w.bytes;
}

// --- Reading ---

namespace {

// Reads forward through the bytes; once it has run past their end every read gives 0 and `short_`
// stays set, so a cut file is told once, at the end.
struct Reader {
   const unsigned char *p;
   size_t size, at = 0;
   bool short_ = false;

   bool has(size_t n) const { return size - at >= n; }
   unsigned long long get(int n)
   {
      if (!has(n)) {
         short_ = true;
         at = size;
         return 0;
      }
      unsigned long long value = 0;
      for (int i = 0; i < n; i++)
         value |= static_cast<unsigned long long>(p[at + i]) << (8 * i);
      at += n;
      return value;
   }
   int get_int() { return static_cast<int>(static_cast<unsigned>(get(4))); }
   // A count in 7-bit groups; false when it has more groups than 32 bits hold.
   bool get_count(unsigned &value)
   {
      value = 0;
      for (int shift = 0; shift < 35; shift += 7) {
         const unsigned long long group = get(1);
         if (shift == 28 && group > 0x0f)
            return false;
         value |= static_cast<unsigned>(group & 0x7f) << shift;
         if (!(group & 0x80))
            return true;
      }
      return false;
   }
};

// Ticks without presses that follow a run of the same keys lengthen it.
bool decode_input(const unsigned char *bytes, size_t size, unsigned ticks,
                  std::vector<InputRun> &out, std::string &problem)
{
   Reader in{bytes, size};
   out.clear();
   unsigned long long read = 0;
   while (in.at < size) {
      const unsigned char entry = static_cast<unsigned char>(in.get(1));
      unsigned count;
      if (entry & ~(HELD_BITS | PRESSES_FOLLOW) || !in.get_count(count) || count == 0) {
         problem = "its input is damaged";
         return false;
      }
      const unsigned char held = entry & HELD_BITS;
      const unsigned run = entry & PRESSES_FOLLOW ? 1 : count;
      if (run > ticks - read) {
         problem = "its input holds more ticks than it says";
         return false;
      }
      read += run;
      if (entry & PRESSES_FOLLOW) {
         if (!in.has(count)) {
            problem = "its input is damaged";
            return false;
         }
         InputRun tick{held, 1, std::vector<unsigned char>(bytes + in.at, bytes + in.at + count)};
         in.at += count;
         for (unsigned char press : tick.presses)
            if (press > LARGEST_KEY) {
               problem = "its input is damaged";
               return false;
            }
         out.push_back(std::move(tick));
      } else if (!out.empty() && out.back().held == held) {
         out.back().count += count;
      } else {
         out.push_back({held, count, {}});
      }
   }
   if (in.short_ || read != ticks) {
      problem = "its input holds fewer ticks than it says";
      return false;
   }
   return true;
}

}  // namespace

bool decode_replay(const unsigned char *bytes, size_t size, Replay &r, std::string &problem)
{
   Reader in{bytes, size};
   if (size == 0) {
      problem = "empty";
      return false;
   }
   if (size < sizeof MAGIC || std::memcmp(bytes, MAGIC, sizeof MAGIC) != 0) {
      problem = size < sizeof MAGIC && std::memcmp(bytes, MAGIC, size) == 0
                   ? "cut short"
                   : "not a replay of " + std::string(GAME_NAME);
      return false;
   }
   in.at = sizeof MAGIC;
   const unsigned format = static_cast<unsigned>(in.get(2));
   if (!in.short_ && format != FORMAT_VERSION) {
      problem = "a replay of format " + std::to_string(format) + ", which this " + GAME_NAME +
                " cannot read (it reads format " + std::to_string(FORMAT_VERSION) + ")";
      return false;
   }
   const size_t version_size = static_cast<size_t>(in.get(1));
   if (in.short_ || !in.has(version_size)) {
      problem = "cut short";
      return false;
   }
   r.version.assign(reinterpret_cast<const char *>(bytes + in.at), version_size);
   in.at += version_size;
   if (r.version != GAME_VERSION) {
      problem = "recorded by " + std::string(GAME_NAME) + " " + r.version + ", and this is " +
                GAME_NAME + " " + GAME_VERSION;
      return false;
   }
   r.seed = static_cast<unsigned>(in.get(4));
   r.draws_before = in.get(8);
   r.sound_volume = in.get_int();
   r.music_volume = in.get_int();
   r.best_before = in.get_int();
   const unsigned ticks = static_cast<unsigned>(in.get(4));
   r.final_score = in.get_int();
   r.ending = static_cast<int>(in.get(1));
   r.date = static_cast<long long>(in.get(8));
   const unsigned long long input_size = in.get(4);
   if (in.short_ || !in.has(input_size)) {
      problem = "cut short";
      return false;
   }
   const size_t input_at = in.at;
   in.at += input_size;
   const unsigned long long checkpoints = in.get(4);
   if (in.short_ || checkpoints > size || !in.has(checkpoints * CHECKPOINT_BYTES + 4)) {
      problem = "cut short";
      return false;
   }
   const size_t checked = in.at + checkpoints * CHECKPOINT_BYTES;
   if (size != checked + 4) {
      problem = "damaged: it goes on past its end";
      return false;
   }
   Reader sum{bytes, size, checked};
   if (static_cast<unsigned>(sum.get(4)) != fingerprint(bytes, checked)) {
      problem = "damaged: its check does not match";
      return false;
   }
   if (ticks == 0 || ticks > MOST_TICKS || r.ending < ENDED_AT_GAME_OVER ||
       r.ending > ENDED_FROM_OUTSIDE || checkpoints > ticks / CHECKPOINT_TICKS) {
      problem = "damaged: its header is not that of a game";
      return false;
   }
   if (!decode_input(bytes + input_at, static_cast<size_t>(input_size), ticks, r.input, problem))
      return false;
   r.checkpoints.clear();
   for (unsigned long long i = 0; i < checkpoints; i++) {
      Checkpoint c;
      c.player = static_cast<unsigned short>(in.get(2));
      c.actors = static_cast<unsigned char>(in.get(1));
      c.score = static_cast<unsigned char>(in.get(1));
      c.marked = static_cast<unsigned char>(in.get(1));
      c.draws = static_cast<unsigned char>(in.get(1));
      r.checkpoints.push_back(c);
   }
   return true;
}

bool read_replay(const std::string &path, Replay &r, std::string &problem)
{
   FileFacts facts;
   if (!look_at_file(path.c_str(), facts)) {
      problem = errno == ENOENT ? "no such file" : std::strerror(errno);
      return false;
   }
   if (facts.kind == FileKind::folder) {
      problem = "a folder, not a replay";
      return false;
   }
   if (facts.kind != FileKind::regular) {
      problem = "not a file";
      return false;
   }
   if (facts.size > LARGEST_FILE) {
      problem = "too large for a replay (" + std::to_string(facts.size) + " bytes)";
      return false;
   }
   FILE *f = open_file(path.c_str(), "rb");
   if (!f) {
      problem = std::strerror(errno);
      return false;
   }
   // A byte more than it had: a file that grew since is not read in part.
   std::vector<unsigned char> bytes(static_cast<size_t>(facts.size) + 1);
   const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
   const bool failed = std::ferror(f) != 0;
   std::fclose(f);
   if (failed || got == bytes.size()) {
      problem = failed ? "cannot be read" : "changing as it is read";
      return false;
   }
   return decode_replay(bytes.data(), got, r, problem);
}

bool write_replay(const std::string &path, const Replay &r)
{
   const std::vector<unsigned char> bytes = encode_replay(r);
   return write_whole_file(path, bytes.data(), bytes.size());
}

static std::string replays_folder()
{
   return own_file(REPLAYS_FOLDER);
}

std::string replay_path(const std::string &name)
{
   if (name == "best" || name == "last")
      return replays_folder() + "/" + name + REPLAY_ENDING;
   return name;
}

bool keep_replay(const Replay &r, std::string &problem)
{
   if (!make_user_folder(replays_folder(), problem))
      return false;
   const std::string last = replay_path("last");
   if (!write_replay(last, r)) {
      problem = "cannot write " + last;
      return false;
   }
   Replay best;
   std::string unusable;
   const std::string best_path = replay_path("best");
   if (read_replay(best_path, best, unusable) && best.final_score >= r.final_score)
      return true;
   if (!write_replay(best_path, r)) {
      problem = "cannot write " + best_path;
      return false;
   }
   return true;
}
