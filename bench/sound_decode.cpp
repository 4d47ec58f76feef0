// sound_decode.cpp -- decoding the whole sound bank at start-up, timed next to Debian's oggdec
// decoding the same fourteen objects, with the ratio of the two. Both are timed in CPU seconds
// (ours in this process, oggdec's in the child), which other work on a shared machine disturbs
// far less than wall-clock time; the best of three repetitions counts.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "shell/archive.h"
#include "sound/sample_bank.h"

namespace fs = std::filesystem;

static fs::path work_dir;  // the objects as .ogg files, oggdec's .wav and log.txt
static std::vector<std::string> ogg_files;
static std::vector<DATAFILE> bank_archive;  // what load_sample_bank reads: the objects, DAT_END

// Runs a program to its end; false unless it exits with 0.
static bool run(std::vector<std::string> args)
{
   pid_t pid = fork();
   if (pid == 0) {
      std::vector<char *> argv;
      for (std::string &arg : args)
         argv.push_back(arg.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
   }
   int status = 0;
   waitpid(pid, &status, 0);
   return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A few seconds of something like our sounds: a chord with vibrato and a little noise, 16-bit
// raw PCM at 22050 Hz, encoded by oggenc.
static void encode_tone(const fs::path &ogg, int channels, double seconds)
{
   fs::path raw = work_dir / "tone.raw";
   std::ofstream out(raw, std::ios::binary);
   unsigned noise = 1;
   long frames = std::lround(seconds * 22050);
   for (long i = 0; i < frames; i++) {
      double t = i / 22050.0;
      for (int c = 0; c < channels; c++) {
         double v = 0;
         for (double f : {146.8, 220.0, 349.2})
            v += std::sin(2 * M_PI * f * (1 + c * 0.01) * t + 0.3 * std::sin(2 * M_PI * 5 * t));
         noise = noise * 1103515245 + 12345;
         v = 0.2 * v + 0.05 * ((noise >> 16) / 32768.0 - 1);
         short s = static_cast<short>(v * 30000);
         out.write(reinterpret_cast<const char *>(&s), 2);
      }
   }
   out.close();
   run({"oggenc", "-Q", "-r", "-B", "16", "-C", std::to_string(channels), "-R", "22050", "-o",
        ogg.string(), raw.string()});
   fs::remove(raw);
}

// The objects of the built sound archive, or, before there is one, two pieces of stereo music
// and twelve short mono effects like ours.
static std::string write_bank_files()
{
   std::string source = "tones made here (no data/sfx.dat in the build yet)";
   fs::path archive = fs::path(MIREFEN_BINARY_DIR) / "data" / "sfx.dat";
   if (fs::exists(archive)) {
      fs::path here = fs::current_path();
      fs::current_path(MIREFEN_BINARY_DIR);
      std::string problem;
      load_archives(problem);
      fs::current_path(here);
   }
   for (int i = 0; i < SOUND_OBJECTS; i++) {
      fs::path file = work_dir / (std::to_string(i) + ".ogg");
      if (sfx_data) {
         std::ofstream(file, std::ios::binary)
            .write(static_cast<const char *>(sfx_data[i].dat), sfx_data[i].size);
      } else {
         encode_tone(file, i <= 1 ? 2 : 1, i <= 1 ? 33 - 8 * i : 0.3 + 0.1 * i);
      }
      ogg_files.push_back(file.string());
   }
   if (sfx_data)
      source = archive.string();
   return source;
}

// The files back in memory as an archive, so that both decoders start from the same bytes.
static std::vector<std::vector<char>> bank_bytes;
static void build_bank_archive()
{
   for (const std::string &file : ogg_files) {
      std::ifstream in(file, std::ios::binary);
      bank_bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
   }
   for (std::vector<char> &bytes : bank_bytes)
      bank_archive.push_back({bytes.data(), DAT_DATA, static_cast<long>(bytes.size()), nullptr});
   bank_archive.push_back({nullptr, DAT_END, 0, nullptr});
}

static double seconds(const timeval &t)
{
   return t.tv_sec + t.tv_usec * 1e-6;
}

static double own_cpu_seconds()
{
   timespec t;
   clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
   return t.tv_sec + t.tv_nsec * 1e-9;
}

static double children_cpu_seconds()
{
   rusage usage;
   getrusage(RUSAGE_CHILDREN, &usage);
   return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

static void decode_sample_bank(benchmark::State &state)
{
   for (auto _ : state) {
      double start = own_cpu_seconds();
      load_sample_bank(bank_archive.data());
      unload_sample_bank();
      state.SetIterationTime(own_cpu_seconds() - start);
   }
}
BENCHMARK(decode_sample_bank)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(3);

// One oggdec run over all fourteen files, writing a .wav beside each.
static void oggdec(benchmark::State &state)
{
   std::vector<std::string> args = {"oggdec", "-Q"};
   args.insert(args.end(), ogg_files.begin(), ogg_files.end());
   for (auto _ : state) {
      double start = children_cpu_seconds();
      if (!run(args))
         state.SkipWithError("oggdec failed");
      state.SetIterationTime(children_cpu_seconds() - start);
   }
}
BENCHMARK(oggdec)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(3);

// Keeps each benchmark's best time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
   std::map<std::string, double> best_ms;
   RatioReporter() : ConsoleReporter(OO_Tabular) {}
   void ReportRuns(const std::vector<Run> &runs) override
   {
      for (const Run &run : runs) {
         if (run.run_type != Run::RT_Iteration)
            continue;
         std::string name = run.run_name.function_name;
         double ms = run.GetAdjustedRealTime();
         if (!best_ms.count(name) || ms < best_ms[name])
            best_ms[name] = ms;
      }
      ConsoleReporter::ReportRuns(runs);
   }
};

int main(int argc, char **argv)
{
   benchmark::Initialize(&argc, argv);
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
      return 1;
   set_color_depth(8);
   char tmpl[] = "/tmp/mirefen-bench-XXXXXX";
   work_dir = mkdtemp(tmpl);
   std::string source = write_bank_files();
   build_bank_archive();
   fs::current_path(work_dir);  // load_sample_bank's log.txt
   std::printf("sound bank: %s\n", source.c_str());

   RatioReporter reporter;
   benchmark::RunSpecifiedBenchmarks(&reporter);
   double ours = reporter.best_ms["decode_sample_bank"], reference = reporter.best_ms["oggdec"];
   if (ours > 0 && reference > 0)
      std::printf(
         "CPU time: sample bank %.1f ms, oggdec %.1f ms: ratio %.2f (1 or below: no slower)\n",
         ours, reference, ours / reference);
   fs::current_path("/");
   fs::remove_all(work_dir);
   return 0;
}
