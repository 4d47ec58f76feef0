// Tests of the shared keyboard services against the library's real keyboard thread.
#include <allegro.h>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "shell/input.h"

// Emptying the buffer while another thread keeps adding keys, as the keyboard thread does when
// keys arrive during a pause entry or the title's entry, must never leave it deaf.
TEST(Input, FlushingWhileKeysArriveKeepsTheBufferAlive)
{
   std::atomic<bool> stop{false};
   std::thread keyboard([&] {
      while (!stop)
         simulate_keypress((KEY_A << 8) | 'a');
   });
   for (int i = 0; i < 3000000; i++)
      flush_keys();
   stop = true;
   keyboard.join();

   flush_keys();
   EXPECT_FALSE(keypressed());
   simulate_keypress((KEY_B << 8) | 'b');
   ASSERT_TRUE(keypressed()) << "the key buffer no longer takes keys";
   EXPECT_EQ(readkey() >> 8, KEY_B);
}
