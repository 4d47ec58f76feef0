// Round trips of replays through the real main loop: a scripted player, on a thread of its own,
// plays a game from the title with the keyboard or a pad at its own uneven pace, pausing and
// playing on, while the timer runs many times faster than 50 Hz so that the loop catches up in
// batches; the game's own recording is then played back and must match at every checkpoint.
#include <allegro.h>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include "deadline.h"
#include "play/game.h"
#include "real_game.h"
#include "screens/title.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pad.h"
#include "shell/playback.h"
#include "shell/quit_request.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "virtual_pad.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const milliseconds PLAYING_TIME(2500);  // about 2500 ticks at the hurried timer's pace

// The player's hands on one device: the arrows, and the game's keys for pausing, playing on,
// leaving the game-over screen and quitting from the pause.
class Hands {
public:
   virtual ~Hands() = default;
   virtual void hold_arrows(int move_bits) = 0;
   virtual void hold_pause(bool down) = 0;    // ESC; start on a pad
   virtual void press_confirm() = 0;          // SPACE on the menu; south on a pad
   virtual void press_on() = 0;               // any key; south on a pad
   virtual void hold_confirm(bool down) = 0;  // SPACE; south on a pad
   virtual void hold_quit(bool down) = 0;     // ESC; east on a pad
};

class Keyboard : public Hands {
public:
   void hold_arrows(int bits) override
   {
      key[KEY_UP] = bits & MOVE_UP ? 1 : 0;
      key[KEY_DOWN] = bits & MOVE_DOWN ? 1 : 0;
      key[KEY_LEFT] = bits & MOVE_LEFT ? 1 : 0;
      key[KEY_RIGHT] = bits & MOVE_RIGHT ? 1 : 0;
   }
   void hold_pause(bool down) override { key[KEY_ESC] = down; }
   void press_confirm() override { simulate_keypress(KEY_SPACE << 8); }
   void press_on() override { simulate_keypress(KEY_A << 8); }
   void hold_confirm(bool down) override { key[KEY_SPACE] = down; }
   void hold_quit(bool down) override { key[KEY_ESC] = down; }
};

class Pad : public Hands {
public:
   VirtualPad pad;
   void hold_arrows(int bits) override
   {
      pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, bits & MOVE_UP);
      pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, bits & MOVE_DOWN);
      pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, bits & MOVE_LEFT);
      pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, bits & MOVE_RIGHT);
   }
   void hold_pause(bool down) override { pad.button(SDL_CONTROLLER_BUTTON_START, down); }
   void press_confirm() override
   {
      pad.button(SDL_CONTROLLER_BUTTON_A, true);
      std::this_thread::sleep_for(milliseconds(5));
      pad.button(SDL_CONTROLLER_BUTTON_A, false);
   }
   void press_on() override { press_confirm(); }
   void hold_confirm(bool down) override { pad.button(SDL_CONTROLLER_BUTTON_A, down); }
   void hold_quit(bool down) override { pad.button(SDL_CONTROLLER_BUTTON_B, down); }
};

struct Script {
   unsigned seed;
   bool pad;
};

// For the tests' names, which must be the same at every listing.
void PrintTo(const Script &script, std::ostream *out)
{
   *out << "seed " << script.seed << (script.pad ? " on a pad" : " on the keyboard");
}

std::string seed_name(const testing::TestParamInfo<Script> &info)
{
   return "seed" + std::to_string(info.param.seed);
}

class RoundTrip : public RealGame, public testing::WithParamInterface<Script> {
protected:
   std::atomic<bool> hurrying{true};
   std::thread hurry;

   void SetUp() override
   {
      RealGame::SetUp();
      record_replays = 1;
      if (GetParam().pad)
         start_pads();
      install_int(tick_callback, TICK_MS);
      // A tick more every millisecond or so: the loop works them off in batches of uneven size.
      hurry = std::thread([this] {
         while (hurrying) {
            tick_callback();
            std::this_thread::sleep_for(std::chrono::microseconds(900));
         }
      });
   }
   void TearDown() override
   {
      hurrying = false;
      hurry.join();
      remove_int(tick_callback);
      stop_pads();
      record_replays = 0;
      quit_requested = 0;
      RealGame::TearDown();
   }
};

int times(const char *line)
{
   return times_logged(line);
}

const char LEFT_GAME_OVER[] = "    player left game over screen";

// Holds the control until the log has one line more of this kind, then lets go; false at the
// deadline. A place that was still taking the last release when the control went down again
// takes it for held into it and waits for a release: so a hold the game has not answered within
// half a second is let go and made again, as a player would.
template <class Hold>
bool hold_until_logged(Hold hold, const char *line)
{
   const int before = times(line);
   auto heard = [&] { return times(line) > before; };
   return wait_until([&] {
      hold(true);
      wait_until(heard, milliseconds(500));
      hold(false);
      if (!heard())
         std::this_thread::sleep_for(milliseconds(50));
      return heard();
   });
}

// Holds the pause's control until the game pauses, or, when it has come to its game-over screen
// meanwhile and that may be left, until the game is left. Whether it paused; `left` tells the
// other way, and a deadline that passed leaves both false.
template <class Hold>
bool pause(Hold hold, bool &left)
{
   const int paused = times("    game paused"), gone = times(LEFT_GAME_OVER);
   hold(true);
   wait_until([&] { return times("    game paused") > paused || times(LEFT_GAME_OVER) > gone; });
   hold(false);
   // The pause's entry waits for the control to be let go, then forgets what came meanwhile: a
   // control held again at once would keep it waiting.
   std::this_thread::sleep_for(milliseconds(50));
   left = times(LEFT_GAME_OVER) > gone;
   return times("    game paused") > paused;
}

// The player: starts a game from the title, walks at random, pauses now and then and plays on,
// leaves the game-over screen if it comes; else, when its time is up, quits from the pause (odd
// seeds) or leaves it to the world outside (even ones). What went wrong, or "".
std::string play_a_game(Hands &hands, unsigned seed)
{
   std::mt19937 random(seed);
   auto chance = [&](int low, int high) {
      return std::uniform_int_distribution<>(low, high)(random);
   };
   if (!wait_until([] { return times("\n Switching state to TITLE") > 0; }))
      return "no title";
   if (!wait_until([&] {
          hands.press_confirm();  // PLAY
          std::this_thread::sleep_for(milliseconds(20));
          return times("\n Switching state to PLAY") > 0;
       }))
      return "no game";
   bool left = false;
   auto hold_pause = [&](bool down) { hands.hold_pause(down); };
   const auto end = Clock::now() + PLAYING_TIME;
   while (Clock::now() < end) {
      if (times("    game over") > 0) {
         std::this_thread::sleep_for(milliseconds(chance(0, 80)));
         hands.hold_arrows(0);
         if (!hold_until_logged([&](bool d) { hands.hold_confirm(d); }, LEFT_GAME_OVER))
            return "the game-over screen was not left";
         return "";
      }
      if (chance(0, 14) == 0) {
         hands.hold_arrows(0);
         if (!pause(hold_pause, left))
            return left ? "" : "no pause";
         std::this_thread::sleep_for(milliseconds(chance(5, 60)));
         if (!wait_until([&] {
                hands.press_on();
                std::this_thread::sleep_for(milliseconds(10));
                return times("    game resumed") >= times("    game paused");
             }))
            return "no playing on";
      }
      hands.hold_arrows(chance(0, 15));
      std::this_thread::sleep_for(milliseconds(chance(2, 60)));
   }
   hands.hold_arrows(0);
   if (seed % 2 == 0) {
      quit_requested = 1;
      return "";
   }
   if (!pause(hold_pause, left))
      return left ? "" : "no pause to quit from";
   if (!hold_until_logged([&](bool d) { hands.hold_quit(d); }, "    game quit from pause"))
      return "no quitting from the pause";
   return "";
}

TEST_P(RoundTrip, AGamePlayedThroughTheLoopPlaysBackTheSame)
{
   const Script script = GetParam();
   Keyboard keyboard;
   Pad pad;
   Hands &hands = script.pad ? static_cast<Hands &>(pad) : keyboard;
   if (script.pad) {
      ASSERT_TRUE(pad.pad.attached());
   }
   seed_random(script.seed);
   reset_menu();
   set_game_state(GOTO_TITLE);
   std::string missed;
   std::thread player([&] {
      missed = play_a_game(hands, script.seed);
      hands.hold_arrows(0);
      // Back on the title, unless the game was ended from outside already.
      wait_until([] { return times("\n Switching state to TITLE") > 1 || quit_requested; });
      quit_requested = 1;
   });
   main_loop();
   player.join();
   ASSERT_EQ(missed, "");

   Replay replay;
   std::string problem;
   ASSERT_TRUE(read_replay(replay_path("last"), replay, problem)) << problem;
   EXPECT_GT(ticks_in(replay.input), 300u);
   FILE *out = std::tmpfile();
   EXPECT_TRUE(check_replay(replay, "last.mfr", out));
   std::rewind(out);
   char line[300] = {};
   EXPECT_NE(std::fgets(line, sizeof line, out), nullptr);
   std::fclose(out);
   EXPECT_NE(std::string(line).find("every checkpoint matched"), std::string::npos) << line;
}

// A press that reaches a tick in its middle (the pause reads the key buffer afresh) goes with that
// tick, out of the run it was in; one that comes between two ticks goes with the next.
TEST(RecordedPresses, GoWithTheTickTheyReached)
{
   flush_keys();
   std::vector<InputRun> input;
   record_input(&input);
   auto tick = [](int press_during) {
      begin_input_tick();
      if (press_during) {
         simulate_keypress(press_during << 8);
         EXPECT_TRUE(press_waiting());
      }
      end_input_tick();
   };
   tick(0);
   tick(0);
   tick(0);
   tick(KEY_A);
   tick(0);
   simulate_keypress(KEY_S << 8);
   poll_input();
   tick(0);
   record_input(nullptr);
   flush_keys();
   ASSERT_EQ(input.size(), 3u);
   EXPECT_EQ(input[0].count, 3u);
   EXPECT_TRUE(input[0].presses.empty());
   EXPECT_EQ(input[1].count, 2u) << "the tick after the press goes on in its run";
   EXPECT_EQ(input[1].presses, std::vector<unsigned char>{KEY_A});
   EXPECT_EQ(input[2].count, 1u);
   EXPECT_EQ(input[2].presses, std::vector<unsigned char>{KEY_S});

   play_back_input(&input);
   std::vector<int> pressed;
   for (int i = 0; i < 6; i++) {
      begin_input_tick();
      pressed.push_back(next_press());
      end_input_tick();
   }
   play_back_input(nullptr);
   EXPECT_EQ(pressed, (std::vector<int>{0, 0, 0, KEY_A, 0, KEY_S}));
}

INSTANTIATE_TEST_SUITE_P(Keyboard, RoundTrip,
                         testing::Values(Script{1, false}, Script{2, false}, Script{3, false},
                                         Script{4, false}),
                         seed_name);
INSTANTIATE_TEST_SUITE_P(Pad, RoundTrip, testing::Values(Script{5, true}, Script{6, true}),
                         seed_name);

}  // namespace
