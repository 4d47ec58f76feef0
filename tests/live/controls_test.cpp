// Tests of the controls beside the game's own keys: a game pad (SDL's virtual pad, through the
// real loop with the real archives) and the player's extra keys.
#include <allegro.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <thread>
#include "deadline.h"
#include "play/game.h"
#include "real_game.h"
#include "screens/title.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pad.h"
#include "virtual_pad.h"

namespace {

const int FULL = 32767;

class Controls : public RealGame {
protected:
   void SetUp() override
   {
      RealGame::SetUp();
      start_pads();
      set_input_place(IN_PLAY);
   }
   void TearDown() override
   {
      stop_pads();
      clear_extra_keys();
      key[KEY_A] = key[KEY_W] = 0;
      RealGame::TearDown();
   }

   // One tick of the real loop: the devices are read, then the step runs and a frame is drawn.
   static void tick(int times = 1)
   {
      for (int i = 0; i < times; i++) {
         logic_ticks = 1;
         loop_pass();
      }
   }

   static void play()
   {
      start_game();
      set_input_place(IN_PLAY);
      player->x = player->y = 100;
   }

   // A push of the button that one tick sees.
   static void push(VirtualPad &pad, SDL_GameControllerButton button)
   {
      pad.button(button, true);
      tick();
      pad.button(button, false);
   }

   // The button held into a tick that then waits for it to be let go: a second thread lets go
   // once done() holds, or at the deadline, so that a fault fails the test and never hangs it.
   template <class Done>
   static void tick_holding(VirtualPad &pad, SDL_GameControllerButton button, Done done)
   {
      pad.button(button, true);
      std::thread releaser([&pad, button, done] {
         wait_until(done);
         pad.button(button, false);
      });
      tick();
      releaser.join();
   }

   static auto logged(const std::string &line)
   {
      return [line] { return times_logged(line) > 0; };
   }
};

TEST_F(Controls, TheDpadAndTheStickWalk)
{
   VirtualPad pad;
   ASSERT_TRUE(pad.attached());
   play();
   pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
   tick(10);
   EXPECT_EQ(player->x, 90);
   pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
   pad.axis(SDL_CONTROLLER_AXIS_LEFTX, FULL);
   pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -FULL);  // up and right together
   tick(10);
   EXPECT_EQ(player->x, 100);
   EXPECT_EQ(player->y, 90);
   EXPECT_EQ(times_logged("    pad connected: Virtual test pad"), 1);
}

TEST_F(Controls, RestingAxesAndTheDeadZoneDoNotWalk)
{
   play();
   VirtualPad pad;
   pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -FULL);  // a trigger at rest
   pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -FULL);        // a stick that rests far out as it comes
   VirtualPad::update();
   tick(10);
   EXPECT_EQ(player->x, 100);
   pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);  // seen near the centre: trusted from now on
   tick();
   pad.axis(SDL_CONTROLLER_AXIS_LEFTX, FULL * 24 / 100);  // inside the dead zone of 25 %
   tick(10);
   EXPECT_EQ(player->x, 100);
   pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -FULL * 27 / 100);  // just outside it
   tick(10);
   EXPECT_EQ(player->x, 90);
}

TEST_F(Controls, APadPulledOutLetsGoAtOnceAndOnePluggedInWorks)
{
   play();
   {
      VirtualPad pad;
      pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
      tick(5);
      EXPECT_EQ(player->x, 105);
      pad.unplug();
      tick(5);
      EXPECT_EQ(player->x, 105) << "walks on alone";
      EXPECT_EQ(times_logged("    pad disconnected: Virtual test pad"), 1);
   }
   VirtualPad another("Second pad");  // in the middle of the game
   another.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
   tick(5);
   EXPECT_EQ(player->y, 95);
   EXPECT_EQ(times_logged("    pad connected: Second pad"), 1);
}

// A name is whatever bytes the pad sends: the log holds only valid text.
TEST_F(Controls, APadsNameIsLoggedSafely)
{
   VirtualPad pad("Pad \xff\xfe\x01 caf\xc3\xa9");
   tick();
   EXPECT_EQ(times_logged("    pad connected: Pad ??? caf\xc3\xa9"), 1);
}

TEST_F(Controls, StartPausesSouthPlaysOnEastQuits)
{
   VirtualPad pad;
   play();
   tick();
   pad.button(SDL_CONTROLLER_BUTTON_START, true);
   tick();
   ASSERT_EQ(pause_ticks, 1);
   tick(3);
   EXPECT_GT(pause_ticks, 1) << "start held on does not end the pause";
   pad.button(SDL_CONTROLLER_BUTTON_START, false);
   push(pad, SDL_CONTROLLER_BUTTON_A);
   EXPECT_EQ(pause_ticks, 0);
   EXPECT_EQ(times_logged("    game resumed"), 1);

   push(pad, SDL_CONTROLLER_BUTTON_START);
   ASSERT_EQ(pause_ticks, 1);
   tick_holding(pad, SDL_CONTROLLER_BUTTON_B, logged("    game quit from pause"));
   EXPECT_EQ(game_state, GOTO_TITLE);
}

TEST_F(Controls, TheMenuAndTheOptionsPage)
{
   VirtualPad pad;
   reset_menu();
   set_game_state(GOTO_TITLE);
   tick();
   ASSERT_EQ(game_state, TITLE);
   pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
   tick(5);
   EXPECT_EQ(menu_selection, 1) << "once per push";
   pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
   tick();
   push(pad, SDL_CONTROLLER_BUTTON_A);
   ASSERT_EQ(menu_page, 1);
   ASSERT_EQ(menu_selection, 0);

   sound_volume = 100;
   pad.axis(SDL_CONTROLLER_AXIS_LEFTX, FULL);  // the stick, held on: comes again after a delay
   tick();
   EXPECT_EQ(sound_volume, 125);
   std::this_thread::sleep_for(std::chrono::milliseconds(700));
   tick();
   EXPECT_GT(sound_volume, 125);
   pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
   tick();

   pad.button(SDL_CONTROLLER_BUTTON_B, true);  // on the options page ESC does nothing
   tick();
   EXPECT_EQ(menu_page, 1);
}

TEST_F(Controls, SouthLeavesGameOverOnlyAfterItsGuard)
{
   VirtualPad pad;
   play();
   player->kill();
   while (game_over_ticks == 0)
      tick();
   pad.button(SDL_CONTROLLER_BUTTON_A, true);
   tick(25);
   EXPECT_EQ(game_state, PLAY) << "within the guard";
   pad.button(SDL_CONTROLLER_BUTTON_A, false);
   tick(10);
   tick_holding(pad, SDL_CONTROLLER_BUTTON_A, logged("    player left game over screen"));
   EXPECT_EQ(game_state, GOTO_TITLE);
}

TEST_F(Controls, BackTakesAScreenshot)
{
   VirtualPad pad;
   play();
   tick_holding(pad, SDL_CONTROLLER_BUTTON_BACK,
                [] { return std::filesystem::exists("mirefen_000.bmp"); });
   EXPECT_TRUE(std::filesystem::exists("mirefen_000.bmp"));
   EXPECT_FALSE(std::filesystem::exists("mirefen_001.bmp"));
}

// The splash screens end while SPACE or ESC is held: south, east and start hold them there.
TEST_F(Controls, SouthEastAndStartSkipASplash)
{
   VirtualPad pad;
   set_input_place(IN_SPLASH);
   for (SDL_GameControllerButton b :
        {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START}) {
      pad.button(b, true);
      poll_input();
      EXPECT_TRUE(key_held(KEY_SPACE) || key_held(KEY_ESC)) << b;
      pad.button(b, false);
      poll_input();
      EXPECT_FALSE(key_held(KEY_SPACE) || key_held(KEY_ESC)) << b;
   }
}

// A button or a direction held into the title, as a key held through the splash screens, does
// nothing there until it has been let go: no press, and no repeat of a direction held on.
TEST_F(Controls, ControlsHeldIntoTheTitleDoNothingThere)
{
   VirtualPad pad;
   pad.button(SDL_CONTROLLER_BUTTON_A, true);
   pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
   set_input_place(IN_SPLASH);
   poll_input();
   reset_menu();
   set_game_state(GOTO_TITLE);
   tick();
   std::this_thread::sleep_for(std::chrono::milliseconds(700));  // past the delay of a repeat
   tick(5);
   EXPECT_EQ(game_state, TITLE);
   EXPECT_EQ(menu_selection, 0);
   pad.button(SDL_CONTROLLER_BUTTON_A, false);
   pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
   tick();
   pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
   tick();
   EXPECT_EQ(menu_selection, 1);
}

TEST_F(Controls, ExtraKeysWalkBesideTheArrows)
{
   std::string problem;
   ASSERT_TRUE(bind_extra_key(ACTION_LEFT, KEY_A, problem));
   ASSERT_TRUE(bind_extra_key(ACTION_UP, KEY_W, problem));
   play();
   key[KEY_A] = key[KEY_W] = 1;
   tick(10);
   key[KEY_A] = key[KEY_W] = 0;
   EXPECT_EQ(player->x, 90);
   EXPECT_EQ(player->y, 90);
   key[KEY_RIGHT] = 1;
   tick(10);
   key[KEY_RIGHT] = 0;
   EXPECT_EQ(player->x, 100) << "the arrows still walk";
}

}  // namespace
