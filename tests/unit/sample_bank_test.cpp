// Tests of building the sample bank from sound archives: whole, short and damaged.
#include "sound/sample_bank.h"
#include "sound_archive.h"
#include "scratch_dir.h"
#include "shell/settings.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Builds sound archives in memory, loads them with load_sample_bank and checks what the load
// leaves behind: the slots, read through get_sample, and the lines of log.txt. The log is read
// from the working folder, so each test makes its ScratchDir before it loads. One archive holds
// only damaged objects, the other three good ones and nothing more.
std::vector<std::string> log_lines()
{
   std::ifstream in("log.txt");
   std::vector<std::string> lines;
   for (std::string line; std::getline(in, line);)
      lines.push_back(line);
   return lines;
}

// The format must take exactly one int. Text beyond 79 characters would be cut off by snprintf.
std::string line(const char *format, int index)
{
   char text[80];
   std::snprintf(text, sizeof text, format, index);
   return text;
}

TEST(SampleBank, ArchiveOfDamagedObjectsLeavesEverySlotEmptyAndTheGameRunsOn)
{
   Bytes good = make_ogg(1, 22050, 3000);
   std::string text = "no sound here";
   auto with_length = [](Bytes data, ogg_int64_t frames) {
      announce_length(data, frames);
      return data;
   };
   // In order: empty, plain text, cut short after 300 bytes, lacking its first four bytes, then
   // whole streams announcing 0, 2^31 and 2^40 frames. 2^31 is one more than a signed 32-bit int
   // holds, and 2^40 cut to 32 bits would be 0.
   std::vector<Bytes> objects = {{},
                                 Bytes(text.begin(), text.end()),
                                 Bytes(good.begin(), good.begin() + 300),
                                 Bytes(good.begin() + 4, good.end()),
                                 with_length(good, 0),
                                 with_length(good, 1LL << 31),
                                 with_length(good, 1LL << 40)};
   // The first four kinds must fail as streams, the last three only when the sample is made.
   // Object 8 is kind 8 % 7 = 1, the plain text.
   bool opens[] = {false, false, false, false, true, true, true};
   while (objects.size() < SOUND_OBJECTS)
      objects.push_back(objects[objects.size() % 7]);
   std::vector<DATAFILE> archive = archive_of(objects);

   ScratchDir dir;  // for log.txt
   load_sample_bank(archive.data());
   std::vector<std::string> expected;
   for (int i = 0; i < SOUND_OBJECTS; i++) {
      expected.push_back(line("   createing sample %d", i));
      expected.push_back(line(opens[i % 7] ? "   *** sound %d: failed to create sample from ogg"
                                           : "   *** sound %d: failed to create ogg from buffer",
                              i));
   }
   EXPECT_EQ(log_lines(), expected);
   for (int i = 0; i < SAMPLE_SLOTS; i++)
      EXPECT_EQ(get_sample(i), nullptr) << i;

   // Playing the empty slots is silent and harmless, and still draws the pitch.
   sound_volume = music_volume = 200;
   clear_listener();
   // The third value after this seed is noted, then the seed is set again. The next rand() equals
   // it only if the two play_effect calls drew one number each.
   std::srand(11);
   std::rand();
   std::rand();
   int third = std::rand();
   std::srand(11);
   play_effect(2, 10, 10);
   play_effect(12, 0, 0);
   EXPECT_EQ(std::rand(), third);
   play_music(1);
   EXPECT_EQ(current_music, nullptr);
   stop_music();
   set_music_volume(50);
   // An unchanged line count shows that playing empty slots logs nothing.
   EXPECT_EQ(log_lines().size(), expected.size());
   unload_sample_bank();
}

TEST(SampleBank, FillsSlotsFromTheirObjectsAndCountsObjectsPastTheEndAsMissing)
{
   std::vector<Bytes> objects = {make_ogg(1, 22050, 2000), make_ogg(2, 22050, 3000),
                                 make_ogg(1, 11025, 4000)};
   std::vector<DATAFILE> archive = archive_of(objects);

   ScratchDir dir;  // for log.txt
   load_sample_bank(archive.data());
   const int lengths[] = {2000, 3000, 4000};
   const int rates[] = {22050, 22050, 11025};
   for (int i = 0; i < 3; i++) {
      ASSERT_NE(get_sample(i), nullptr) << i;
      EXPECT_EQ(get_sample(i)->len, static_cast<unsigned long>(lengths[i]));
      EXPECT_EQ(get_sample(i)->freq, rates[i]);
      EXPECT_EQ(get_sample(i)->stereo, i == 1);
   }
   for (int i = 3; i < SAMPLE_SLOTS; i++)
      EXPECT_EQ(get_sample(i), nullptr) << i;
   std::vector<std::string> lines = log_lines();
   // The three good objects log one line each, the other eleven two each: 3 + 22 = 25.
   ASSERT_EQ(lines.size(), 3 + 2 * 11u);
   EXPECT_EQ(lines[2], "   createing sample 2");
   EXPECT_EQ(lines[3], "   createing sample 3");
   EXPECT_EQ(lines[4], "   *** sound 3: failed to create ogg from buffer");
   EXPECT_EQ(lines.back(), "   *** sound 13: failed to create ogg from buffer");

   unload_sample_bank();
   for (int i = 0; i < SAMPLE_SLOTS; i++)
      EXPECT_EQ(get_sample(i), nullptr) << i;
}

}  // namespace
