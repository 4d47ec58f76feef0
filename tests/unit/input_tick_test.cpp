// Tests of a tick's input: the keys read once at its start, kept when recording, and handed back
// in place of the devices when playing back.
#include <allegro.h>
#include <gtest/gtest.h>
#include <chrono>
#include <future>
#include <vector>
#include "shell/input.h"

namespace {

const int TICK_KEYS[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_ESC, KEY_SPACE};

class InputTick : public testing::Test {
protected:
   void TearDown() override
   {
      record_input(nullptr);
      play_back_input(nullptr);
      end_input_tick();
      for (int k : TICK_KEYS)
         key[k] = 0;
      key[KEY_F1] = 0;
      flush_keys();
   }
};

// A key that changes in the middle of a tick is seen as it was at the tick's start, by every
// step; outside a tick the devices answer.
TEST_F(InputTick, KeysAreReadOnceAtTheTicksStart)
{
   key[KEY_LEFT] = 1;
   begin_input_tick();
   key[KEY_LEFT] = 0;
   key[KEY_ESC] = 1;
   key[KEY_F1] = 1;
   EXPECT_TRUE(key_held(KEY_LEFT));
   EXPECT_FALSE(key_held(KEY_ESC));
   EXPECT_TRUE(key_held(KEY_F1)) << "a key play does not read held is not kept";
   end_input_tick();
   EXPECT_FALSE(key_held(KEY_LEFT));
   EXPECT_TRUE(key_held(KEY_ESC));
}

// Ticks in a row that held the same keys are one run; a key changed starts another.
TEST_F(InputTick, EachTicksKeysAreRecordedAsBitsOfTheGamesKeysInRuns)
{
   std::vector<InputRun> input;
   record_input(&input);
   for (int k : TICK_KEYS) {
      key[k] = 1;
      for (int tick = 0; tick < 3; tick++) {
         begin_input_tick();
         end_input_tick();
      }
      key[k] = 0;
   }
   begin_input_tick();
   end_input_tick();
   record_input(nullptr);
   begin_input_tick();  // no longer recorded
   end_input_tick();
   ASSERT_EQ(input.size(), 7u);
   EXPECT_EQ(ticks_in(input), 19u);
   int bits = 0;
   for (int i = 0; i < 6; i++) {
      EXPECT_EQ(input[i].held, tick_key_bit(TICK_KEYS[i]));
      EXPECT_EQ(input[i].count, 3u);
      bits |= input[i].held;
   }
   EXPECT_EQ(bits, 0x3f) << "six keys, six bits";
   EXPECT_EQ(input[6].held, 0);
   EXPECT_EQ(tick_key_bit(KEY_F1), 0);
   EXPECT_EQ(tick_key_bit(KEY_ENTER), 0);
}

// Playing back, the game reads the recorded ticks one a tick, whatever the devices hold; past the
// last one nothing is held or pressed.
TEST_F(InputTick, PlaybackHandsTheRecordedTicksToTheGameInPlaceOfTheDevices)
{
   const std::vector<InputRun> input = {
      {static_cast<unsigned char>(tick_key_bit(KEY_UP)), 1, {}},
      {static_cast<unsigned char>(tick_key_bit(KEY_ESC)), 2, {KEY_A, KEY_ESC}},
   };
   play_back_input(&input);
   key[KEY_DOWN] = 1;  // the watcher's, not the game's
   begin_input_tick();
   EXPECT_TRUE(key_held(KEY_UP));
   EXPECT_FALSE(key_held(KEY_DOWN));
   EXPECT_TRUE(watcher_key_held(KEY_DOWN));
   EXPECT_FALSE(press_waiting());
   end_input_tick();
   begin_input_tick();
   EXPECT_TRUE(key_held(KEY_ESC));
   EXPECT_FALSE(key_held(KEY_UP));
   EXPECT_EQ(next_press(), KEY_A);
   EXPECT_EQ(next_press(), KEY_ESC);
   EXPECT_EQ(next_press(), 0);
   end_input_tick();
   begin_input_tick();
   EXPECT_TRUE(key_held(KEY_ESC)) << "the run's second tick";
   EXPECT_FALSE(press_waiting()) << "its presses were the first tick's";
   end_input_tick();
   for (int past_the_end = 0; past_the_end < 2; past_the_end++) {
      begin_input_tick();
      for (int k : TICK_KEYS)
         EXPECT_FALSE(key_held(k));
      end_input_tick();
   }
   EXPECT_EQ(ticks_played_back(), 5u);
}

// The recorded player let go of a key whenever they did; the playback never waits for the
// watcher's hands on the game's keys. It still waits for a key of its own, such as F1.
TEST_F(InputTick, PlaybackDoesNotWaitForTheGamesKeysToBeLetGo)
{
   const std::vector<InputRun> input = {{static_cast<unsigned char>(tick_key_bit(KEY_ESC)), 1, {}}};
   play_back_input(&input);
   key[KEY_ESC] = 1;
   key[KEY_SPACE] = 1;
   begin_input_tick();
   auto waited = std::async(std::launch::async, [] { wait_keys_up({KEY_ESC, KEY_SPACE}); });
   const bool returned = waited.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
   key[KEY_ESC] = key[KEY_SPACE] = 0;  // lets a wrong wait end, so that the test can fail
   waited.wait();
   EXPECT_TRUE(returned) << "the wait held on while the watcher held ESC";

   key[KEY_F1] = 1;
   auto for_f1 = std::async(std::launch::async, [] { wait_keys_up({KEY_F1}); });
   EXPECT_EQ(for_f1.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
      << "F1 is the watcher's own key";
   key[KEY_F1] = 0;
   for_f1.wait();
   end_input_tick();
}

}  // namespace
