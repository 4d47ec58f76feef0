// Tests of the controls beside the game's own keys: a game pad (SDL's virtual pad, through the
// real loop with the real archives) and the player's extra keys.
#include <allegro.h>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include "deadline.h"
#include "play/game.h"
#include "real_game.h"
#include "shown_palette.h"
#include "screens/title.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pad.h"
#include "shell/preferences.h"
#include "shell/startup.h"
#include "virtual_pad.h"

namespace {

const int FULL = 32767;

// A button held from a second thread, which lets go when told or at the deadline: a fault that
// makes the game wait for the button to be let go fails the test instead of hanging it.
class Held {
public:
   Held(VirtualPad &pad, SDL_GameControllerButton button) : pad_(pad), button_(button)
   {
      pad_.button(button_, true);
      thread_ = std::thread([this] {
         waited_out_ = !wait_until([this] { return let_go_.load(); });
         pad_.button(button_, false);
      });
   }
   ~Held() { release(); }
   Held(const Held &) = delete;
   Held &operator=(const Held &) = delete;

   // Lets go; false when the deadline had let go already, because the game waited on the button.
   bool release()
   {
      let_go_ = true;
      if (thread_.joinable())
         thread_.join();
      return !waited_out_;
   }

private:
   VirtualPad &pad_;
   SDL_GameControllerButton button_;
   std::atomic<bool> let_go_{false};
   bool waited_out_ = false;
   std::thread thread_;
};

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
      pad_help = 0;
      pad_dead_zone = 25;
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

   // A press shorter than a tick: down and up again before the game reads the pad, which then
   // finds it only in SDL's events.
   static void tap(VirtualPad &pad, SDL_GameControllerButton button)
   {
      pad.button(button, true);
      VirtualPad::update();
      pad.button(button, false);
      VirtualPad::update();
      tick();
   }

   // The title, entered as the loop enters it, on the given row of the main page.
   static void title_on(int row)
   {
      reset_menu();
      menu_selection = row;
      set_game_state(GOTO_TITLE);
      tick();
      ASSERT_EQ(game_state, TITLE);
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

   // The preference's ends: a dead zone of 5 and one of 90, each tried on either side.
   for (int zone : {5, 90}) {
      SCOPED_TRACE(zone);
      pad_dead_zone = zone;
      player->x = 100;
      pad.axis(SDL_CONTROLLER_AXIS_LEFTX, FULL * (zone - 1) / 100);
      tick(10);
      EXPECT_EQ(player->x, 100) << "inside it";
      pad.axis(SDL_CONTROLLER_AXIS_LEFTX, FULL * (zone + 2) / 100);
      tick(10);
      EXPECT_EQ(player->x, 110) << "just outside it";
   }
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

// Every pad connected plays, all of them as one player, beside the keyboard: each walks alone,
// and together their directions and the arrow keys add up.
TEST_F(Controls, TwoPadsAndTheKeyboardPlayAsOne)
{
   VirtualPad first("First pad"), second("Second pad");
   play();
   first.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
   tick(5);
   first.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
   EXPECT_EQ(player->x, 95) << "the first pad";
   second.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
   tick(5);
   second.button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
   EXPECT_EQ(player->y, 95) << "the second pad";
   first.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
   second.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
   key[KEY_RIGHT] = 1;
   tick(5);
   key[KEY_RIGHT] = 0;
   EXPECT_EQ(player->x, 100);
   EXPECT_EQ(player->y, 100);
   first.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
   tick(3);
   EXPECT_EQ(player->x, 100) << "the keyboard alone walks once let go";
   second.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
   key[KEY_RIGHT] = 1;
   tick(3);
   key[KEY_RIGHT] = 0;
   EXPECT_EQ(player->x, 103);
   push(second, SDL_CONTROLLER_BUTTON_START);
   EXPECT_EQ(pause_ticks, 1) << "the second pad pauses";
   push(first, SDL_CONTROLLER_BUTTON_A);
   EXPECT_EQ(pause_ticks, 0) << "the first plays on";

   // One pulled out lets go of what it held, and of nothing the other holds.
   first.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
   second.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
   tick(2);
   const double x = player->x, y = player->y;
   first.unplug();
   tick(3);
   EXPECT_EQ(player->x, x) << "still walking for the pad pulled out";
   EXPECT_EQ(player->y, y - 3) << "no longer walking for the pad still there";
}

// A direction held on the menu moves the choice once at once, again after half a second, then
// every 50 ms. A loaded machine only lengthens the times measured around the ticks, so each check
// is made where the measure settles it, and the first is tried again when the machine was too
// slow to settle it.
TEST_F(Controls, AHeldDirectionRepeatsOnTheMenuAfterHalfASecond)
{
   using Clock = std::chrono::steady_clock;
   using std::chrono::milliseconds;
   VirtualPad pad;
   title_on(1);
   push(pad, SDL_CONTROLLER_BUTTON_A);
   ASSERT_EQ(menu_page, 1);
   tick();
   bool settled = false;
   for (int attempt = 0; attempt < 3 && !settled; attempt++) {
      sound_volume = 0;
      pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
      const Clock::time_point before_first = Clock::now();
      tick();
      const Clock::time_point after_first = Clock::now();
      ASSERT_EQ(sound_volume, 25);
      while (Clock::now() - before_first < milliseconds(450)) {
         std::this_thread::sleep_for(milliseconds(20));
         tick();
         const Clock::duration at_most = Clock::now() - before_first;
         if (at_most < milliseconds(500)) {
            EXPECT_EQ(sound_volume, 25) << "a repeat before half a second";
            settled = settled || at_most >= milliseconds(300);
         }
      }
      std::this_thread::sleep_until(after_first + milliseconds(520));
      tick();
      const int repeated = sound_volume;
      EXPECT_GT(repeated, 25) << "no repeat after half a second";
      std::this_thread::sleep_for(milliseconds(60));
      tick();
      EXPECT_EQ(sound_volume, repeated + 25) << "no repeat 60 ms after the last";
      pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
      tick();
   }
   EXPECT_TRUE(settled) << "the machine was too slow to time the repeat's delay";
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
   title_on(0);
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

   // east is back: off the options page as BACK goes, where ESC does nothing; on the main page
   // to QUIT, as ESC goes
   push(pad, SDL_CONTROLLER_BUTTON_B);
   EXPECT_EQ(menu_page, 0);
   EXPECT_EQ(menu_selection, 1) << "OPTIONS chosen";
   tick();
   push(pad, SDL_CONTROLLER_BUTTON_B);
   EXPECT_EQ(menu_selection, 2);
   EXPECT_EQ(game_state, TITLE);
}

// South held while the player dies, where it means nothing, does not leave the game-over screen
// once its guard is over: it must be let go and pressed anew.
TEST_F(Controls, SouthLeavesGameOverOnlyAfterItsGuardAndPressedThere)
{
   VirtualPad pad;
   play();
   player->kill();
   Held south(pad, SDL_CONTROLLER_BUTTON_A);
   while (game_over_ticks == 0)
      tick();
   tick(60);
   EXPECT_EQ(game_state, PLAY) << "held from before the game was over";
   ASSERT_TRUE(south.release()) << "the game waited for it to be let go";
   tick();
   tick_holding(pad, SDL_CONTROLLER_BUTTON_A, logged("    player left game over screen"));
   EXPECT_EQ(game_state, GOTO_TITLE);

   play();
   player->kill();
   while (game_over_ticks == 0)
      tick();
   push(pad, SDL_CONTROLLER_BUTTON_A);
   tick(25);
   EXPECT_EQ(game_state, PLAY) << "within the guard";
}

// start plays on in the pause and pauses in play: held on, or let go within the tick, the press
// that ended the pause does not pause the game again. Only a new press does.
TEST_F(Controls, StartInThePausePlaysOnAndPausesAgainOnlyWhenPressedAnew)
{
   VirtualPad pad;
   play();
   tick();
   for (int held_ticks : {25, 0}) {  // half a second; shorter than a tick
      SCOPED_TRACE(held_ticks);
      const int pauses = times_logged("    game paused");
      push(pad, SDL_CONTROLLER_BUTTON_START);
      ASSERT_EQ(pause_ticks, 1);
      tick();
      if (held_ticks) {
         pad.button(SDL_CONTROLLER_BUTTON_START, true);
         tick(held_ticks);
         pad.button(SDL_CONTROLLER_BUTTON_START, false);
      } else {
         tap(pad, SDL_CONTROLLER_BUTTON_START);
      }
      tick(3);
      EXPECT_EQ(pause_ticks, 0);
      EXPECT_EQ(times_logged("    game paused"), pauses + 1);
      EXPECT_EQ(times_logged("    game resumed"), pauses + 1);
   }
   push(pad, SDL_CONTROLLER_BUTTON_START);
   EXPECT_EQ(pause_ticks, 1) << "pressed anew";
}

// start chooses PLAY on the title and pauses in play: held from the title into the game, or let
// go within the tick, it leaves the new game running.
TEST_F(Controls, StartOnPlayStartsAGameThatRuns)
{
   VirtualPad pad;
   for (int held_ticks : {50, 0}) {  // a second; shorter than a tick
      SCOPED_TRACE(held_ticks);
      const int pauses = times_logged("    game paused");
      end_game();
      title_on(0);
      if (held_ticks) {
         pad.button(SDL_CONTROLLER_BUTTON_START, true);
         tick(held_ticks);
         pad.button(SDL_CONTROLLER_BUTTON_START, false);
      } else {
         tap(pad, SDL_CONTROLLER_BUTTON_START);
      }
      tick(3);
      EXPECT_EQ(game_state, PLAY);
      EXPECT_EQ(pause_ticks, 0);
      EXPECT_EQ(times_logged("    game paused"), pauses);
      push(pad, SDL_CONTROLLER_BUTTON_START);
      EXPECT_EQ(pause_ticks, 1) << "pressed anew";
      push(pad, SDL_CONTROLLER_BUTTON_A);
   }
}

// east and back mean nothing and a screenshot in play, and quit in the pause: held as start
// pauses the game, they do not quit it until let go and pressed anew.
TEST_F(Controls, ButtonsHeldIntoThePauseDoNotQuitIt)
{
   VirtualPad pad;
   play();
   for (SDL_GameControllerButton held : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK}) {
      SCOPED_TRACE(held);
      tick();
      Held button(pad, held);
      pad.button(SDL_CONTROLLER_BUTTON_START, true);
      tick();
      ASSERT_EQ(pause_ticks, 1);
      pad.button(SDL_CONTROLLER_BUTTON_START, false);
      tick(5);
      ASSERT_EQ(game_state, PLAY);
      EXPECT_GT(pause_ticks, 1);
      EXPECT_TRUE(button.release()) << "the game waited for it to be let go";
      push(pad, SDL_CONTROLLER_BUTTON_A);
      EXPECT_EQ(pause_ticks, 0);
   }
   EXPECT_FALSE(std::filesystem::exists("mirefen_000.bmp"));
   push(pad, SDL_CONTROLLER_BUTTON_START);
   tick_holding(pad, SDL_CONTROLLER_BUTTON_BACK, logged("    game quit from pause"));
   EXPECT_EQ(game_state, GOTO_TITLE) << "back pressed in the pause quits";
}

// A press shorter than a tick does what a longer one does, wherever the pad acts.
TEST_F(Controls, PressesShorterThanATickAct)
{
   VirtualPad pad;
   title_on(0);
   tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
   EXPECT_EQ(menu_selection, 1);
   for (int y : {FULL, -FULL}) {  // the stick flicked down, then up
      pad.axis(SDL_CONTROLLER_AXIS_LEFTY, y);
      VirtualPad::update();
      pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
      VirtualPad::update();
      tick();
      EXPECT_EQ(menu_selection, y > 0 ? 2 : 1);
   }
   tap(pad, SDL_CONTROLLER_BUTTON_A);
   EXPECT_EQ(menu_page, 1);
   tap(pad, SDL_CONTROLLER_BUTTON_B);
   EXPECT_EQ(menu_page, 0);
   tap(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
   tap(pad, SDL_CONTROLLER_BUTTON_A);
   ASSERT_EQ(game_state, PLAY);
   player->x = player->y = 100;
   tick();
   tap(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
   EXPECT_EQ(player->x, 99);
   tap(pad, SDL_CONTROLLER_BUTTON_START);
   EXPECT_EQ(pause_ticks, 1);
   tap(pad, SDL_CONTROLLER_BUTTON_A);
   EXPECT_EQ(pause_ticks, 0);
   tap(pad, SDL_CONTROLLER_BUTTON_BACK);
   EXPECT_TRUE(std::filesystem::exists("mirefen_000.bmp"));
   tap(pad, SDL_CONTROLLER_BUTTON_START);
   tap(pad, SDL_CONTROLLER_BUTTON_B);
   EXPECT_EQ(game_state, GOTO_TITLE);

   play();
   player->kill();
   while (game_over_ticks <= 32)
      tick();
   tap(pad, SDL_CONTROLLER_BUTTON_A);
   EXPECT_EQ(game_state, GOTO_TITLE) << "off the game-over screen";
}

// Every control in every place where a game runs, each tapped: what it does there, and that the
// rest do nothing there. `tapped` counts the screenshots.
TEST_F(Controls, EachControlInPlayThePauseAndTheGameOverScreen)
{
   const SDL_GameControllerButton ALL[] = {
      SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
      SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
      SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
      SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_BACK};
   VirtualPad pad;
   auto shots = [] {
      int n = 0;
      while (
         std::filesystem::exists(std::filesystem::path("mirefen_00" + std::to_string(n) + ".bmp")))
         n++;
      return n;
   };
   for (SDL_GameControllerButton b : ALL) {
      SCOPED_TRACE(b);
      // Playing: the d-pad walks a step, start pauses, back takes a screenshot.
      play();
      tick();
      const int before = shots();
      tap(pad, b);
      const bool walked = player->x != 100 || player->y != 100;
      EXPECT_EQ(walked,
                b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT && b >= SDL_CONTROLLER_BUTTON_DPAD_UP);
      EXPECT_EQ(pause_ticks != 0, b == SDL_CONTROLLER_BUTTON_START);
      EXPECT_EQ(shots() - before, b == SDL_CONTROLLER_BUTTON_BACK ? 1 : 0);
      EXPECT_EQ(game_state, PLAY);

      // Paused: south and start play on, east and back quit; nothing else ends the pause.
      if (pause_ticks == 0) {
         push(pad, SDL_CONTROLLER_BUTTON_START);
         tick();
      }
      ASSERT_NE(pause_ticks, 0);
      tap(pad, b);
      const bool on = b == SDL_CONTROLLER_BUTTON_A || b == SDL_CONTROLLER_BUTTON_START;
      const bool quit = b == SDL_CONTROLLER_BUTTON_B || b == SDL_CONTROLLER_BUTTON_BACK;
      EXPECT_EQ(game_state, quit ? GOTO_TITLE : PLAY);
      if (!quit) {
         EXPECT_EQ(pause_ticks == 0, on);
      }
      end_game();

      // Game over, past its guard: south and start leave; back takes a screenshot; the rest do
      // nothing (the player is dead: the d-pad walks no one).
      play();
      player->kill();
      while (game_over_ticks <= 32)
         tick();
      const double x = player->x, y = player->y;
      const int shots_before = shots();
      tap(pad, b);
      EXPECT_EQ(game_state, on ? GOTO_TITLE : PLAY);
      EXPECT_EQ(shots() - shots_before, b == SDL_CONTROLLER_BUTTON_BACK ? 1 : 0);
      if (!on) {
         EXPECT_TRUE(player->x == x && player->y == y) << "a dying player stands still";
      }
      end_game();
   }
}

// On the title's main page, OPTIONS chosen: up and down choose, south and start open the options,
// east goes to QUIT, back takes a screenshot; left and right do nothing there.
TEST_F(Controls, EachControlOnTheTitle)
{
   struct Case {
      SDL_GameControllerButton button;
      int page, row, shots;
   } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 1, 0}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, 1, 0},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 0, 0, 0},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 2, 0},
      {SDL_CONTROLLER_BUTTON_A, 1, 0, 0},         {SDL_CONTROLLER_BUTTON_B, 0, 2, 0},
      {SDL_CONTROLLER_BUTTON_START, 1, 0, 0},     {SDL_CONTROLLER_BUTTON_BACK, 0, 1, 1},
   };
   VirtualPad pad;
   for (const Case &c : cases) {
      SCOPED_TRACE(c.button);
      sound_volume = music_volume = 100;
      title_on(1);
      const bool had_shot = std::filesystem::exists("mirefen_000.bmp");
      tap(pad, c.button);
      EXPECT_EQ(game_state, TITLE);
      EXPECT_EQ(menu_page, c.page);
      EXPECT_EQ(menu_selection, c.row);
      EXPECT_EQ(sound_volume + music_volume, 200);
      EXPECT_EQ(std::filesystem::exists("mirefen_000.bmp") && !had_shot, c.shots == 1);
   }
}

// On a splash screen south, east and start end it (as SPACE or ESC held), and on the closing card
// they end it (as ESC); the d-pad and back do neither.
TEST_F(Controls, EachControlOnASplashAndOnTheCard)
{
   const SDL_GameControllerButton ALL[] = {
      SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
      SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
      SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
      SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_BACK};
   VirtualPad pad;
   for (SDL_GameControllerButton b : ALL) {
      SCOPED_TRACE(b);
      const bool ends = b == SDL_CONTROLLER_BUTTON_A || b == SDL_CONTROLLER_BUTTON_B ||
                        b == SDL_CONTROLLER_BUTTON_START;
      for (int place : {IN_SPLASH, IN_THANKS}) {
         set_input_place(place);
         poll_input();
         pad.button(b, true);
         poll_input();
         const bool ended =
            place == IN_SPLASH ? key_held(KEY_SPACE) || key_held(KEY_ESC) : key_held(KEY_ESC);
         EXPECT_EQ(ended, ends) << (place == IN_SPLASH ? "splash" : "card");
         pad.button(b, false);
         poll_input();
      }
   }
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

// South, east and start end a splash screen as SPACE and ESC do. A 30 ms press on the first ends
// it alone: the second keeps its time. The splashes' clock runs only as the test sets it: it is
// set to 100 as the press begins, and the second splash starts it afresh, so a press that a
// loaded machine stretched past that start finds the clock below 100 as it is let go, and is
// tried again.
TEST_F(Controls, AShortPressEndsTheFirstSplashAlone)
{
   using std::chrono::milliseconds;
   VirtualPad pad;
   poll_input();  // connected
   for (SDL_GameControllerButton b :
        {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START}) {
      SCOPED_TRACE(b);
      bool let_go_in_time = false;
      for (int attempt = 0; attempt < 5 && !let_go_in_time; attempt++) {
         std::atomic<bool> done{false};
         bool second_shown = false, second_stayed = false;
         std::thread user([&] {
            auto second_splash = [] { return palette_is(gfx_palette(GFX_SPLASH_PAL)); };
            std::this_thread::sleep_for(milliseconds(100));
            timer_ticks = 100;
            // Each change reaches SDL's events at once, as a device's would: a virtual pad is
            // otherwise only looked at when the game reads the pads, which a loaded machine may
            // not let it do within the press.
            pad.button(b, true);
            VirtualPad::update();
            std::this_thread::sleep_for(milliseconds(30));
            pad.button(b, false);
            VirtualPad::update();
            let_go_in_time = timer_ticks >= 100;
            // far less than the 6 s left of the first splash, far more than its fade needs
            second_shown = wait_until(second_splash, std::chrono::seconds(4));
            if (second_shown) {
               std::this_thread::sleep_for(milliseconds(1000));
               second_stayed = !done;
            }
            // Their time is up, whichever is shown: the clock, which nothing else raises here, is
            // raised again until both have ended.
            wait_until([&] {
               timer_ticks = 400;
               return done.load();
            });
         });
         timer_ticks = 0;
         run_splashes();
         done = true;
         user.join();
         EXPECT_TRUE(second_shown) << "the press did not end the first splash";
         if (let_go_in_time) {
            EXPECT_TRUE(second_stayed) << "the second splash ended for the press on the first";
         }
      }
      EXPECT_TRUE(let_go_in_time);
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
   VirtualPad::update();
   pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);  // let go and pressed again within a tick
   tick();
   EXPECT_EQ(menu_selection, 1);
}

// The play screen's help names what the player plays with: the pad's controls after a pad's press,
// where the preference asks for them, and the keyboard's keys after a key's. Only the inside of
// the help's box changes, a pixel clear of its rim all round.
TEST_F(Controls, TheHelpNamesThePadsControlsWhileAPadIsPlayed)
{
   const int BOX_LEFT = 44, BOX_TOP = 147, BOX_RIGHT = 117, BOX_BOTTOM = 179;  // in the panel
   VirtualPad pad;
   play();
   BITMAP *art = gfx_bitmap(GFX_HUD);
   struct Case {
      int preference;
      bool pad_last, pad_help_shown;
   } cases[] = {{1, true, true}, {1, false, false}, {0, true, false}, {1, true, true}};
   for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "preference " << c.preference << ", pad last " << c.pad_last);
      pad_help = c.preference;
      if (c.pad_last) {
         push(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
      } else {
         simulate_keypress(KEY_LEFT << 8);
         tick();
      }
      play_render();
      int inside = 0, outside = 0;
      for (int y = BOX_TOP - 6; y <= BOX_BOTTOM + 6; y++)
         for (int x = BOX_LEFT - 4; x < art->w; x++) {
            const int drawn = getpixel(back_buffer, 200 + x, y), painted = getpixel(art, x, y);
            if (painted == 0 || drawn == painted)
               continue;
            const bool clear_of_rim =
               x > BOX_LEFT + 1 && x < BOX_RIGHT - 1 && y > BOX_TOP + 1 && y < BOX_BOTTOM - 1;
            ++(clear_of_rim ? inside : outside);
         }
      EXPECT_EQ(inside > 0, c.pad_help_shown) << inside << " pixels changed";
      EXPECT_EQ(outside, 0);
   }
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
