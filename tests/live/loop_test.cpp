// Tests of the main loop's states and tick arithmetic, with the real keyboard, display and mixer.
#include <allegro.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include "deadline.h"
#include "play/game.h"
#include "play/level.h"
#include "play/play.h"
#include "play_gfx.h"
#include "scratch_dir.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/loop.h"
#include "shell/quit_request.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "sound/sample_bank.h"
#include "sound_archive.h"
#include "stand_in_gfx.h"

// The voice playing bank sample index, or -1.
int voice_playing(int index)
{
   return voice_of(get_sample(index));
}

class Loop : public testing::Test {
protected:
   ScratchDir dir;
   PALETTE pal;
   StandInGfx gfx;
   StandInBuffer buffer;
   StandInSoundBank sounds{STAND_IN_RATE / 10};

   void SetUp() override
   {
      for (int i = 0; i < 256; i++)
         pal[i].r = pal[i].g = pal[i].b = i / 4;
      gfx.put(GFX_GAME_PAL, pal);
      game_state = NO_STATE;
      logic_ticks = 0;
      timer_ticks = 0;
      music_volume = 100;
   }
};

// Entering the title starts its music, in place of the game's.
TEST_F(Loop, PassingStateEntersTheTitleStartsItsMusicAndFadesItsFirstFrameIn)
{
   gfx.bitmap(GFX_TITLE, BUFFER_WIDTH, BUFFER_HEIGHT);
   gfx.bitmap(GFX_MARKER, 8, 8);
   gfx.put(GFX_FONT_MENU, font);
   gfx.put(GFX_FONT_SMALL, font);
   play_music(SFX_MUSIC_GAME);
   std::remove("log.txt");
   music_volume = 75;
   set_palette(black_palette);
   set_game_state(GOTO_TITLE);
   logic_ticks = 1;
   loop_pass();
   EXPECT_EQ(game_state, TITLE);
   EXPECT_EQ(logic_ticks, 0);
   EXPECT_EQ(read_text("log.txt"), "\n Switching state to GOTO_TITLE\n\n Switching state to TITLE\n"
                                   "    playing music at volume 75\n");
   EXPECT_EQ(voice_playing(SFX_MUSIC_GAME), -1) << "the game's music plays on";
   const int title_music = voice_playing(SFX_MUSIC_TITLE);
   ASSERT_GE(title_music, 0) << "no title music";
   EXPECT_EQ(voice_get_volume(title_music), 75);

   // The frame is presented and then faded in from black to the game palette.
   PALETTE now;
   get_palette(now);
   for (int i = 0; i < 256; i++)
      ASSERT_TRUE(now[i].r == pal[i].r && now[i].g == pal[i].g && now[i].b == pal[i].b) << i;
}

TEST_F(Loop, QuitWorksOffEveryPendingTickThenEnds)
{
   game_state = QUIT;
   logic_ticks = 5;
   EXPECT_EQ(loop_pass(), 0);
   EXPECT_EQ(logic_ticks, 0);
   EXPECT_EQ(game_state, QUIT);
}

// A step that reset the tick count (a pause, a level start) leaves it at -1: the loop then waits
// for two further ticks before the next step.
TEST_F(Loop, AfterAResetTheNextStepWaitsForTwoTicks)
{
   logic_ticks = -1;
   loop_pass();
   EXPECT_EQ(logic_ticks, -1);
   tick_callback();
   loop_pass();
   EXPECT_EQ(logic_ticks, 0);
   tick_callback();
   loop_pass();
   EXPECT_EQ(logic_ticks, 0);  // one step ran and took the tick
   EXPECT_EQ(timer_ticks, 2);
}

// A game running on stand-in graphics and sounds, as the title menu starts one.
class LoopInGame : public testing::Test {
protected:
   ScratchDir dir;
   StandInPlayGfx gfx;
   StandInBuffer buffer;
   StandInSoundBank sounds;

   void SetUp() override
   {
      music_volume = 100;
      new_game();
      start_level();
      set_game_state(PLAY);
      timer_ticks = 0;
   }
   void TearDown() override
   {
      end_game();
      quit_requested = 0;
      key[KEY_F1] = 0;
   }
};

// While F1 is held the game stands still and the time it was held is dropped: the three pending
// ticks are played, the ten that came meanwhile are not, and the clock resumes where it was.
// The game's own clock tells the steps apart: a pass works off every pending tick, so the count
// left pending would be 0 either way.
TEST_F(LoopInGame, ScreenshotKeyDropsTheTimeItWasHeld)
{
   const int steps_before = second_ticks;  // counts the game's steps up to 51
   logic_ticks = 3;
   timer_ticks = 40;
   key[KEY_F1] = 1;
   // Ticks come while the key is held, once the shot is saved (the step has read the clocks).
   // Without the shot the key is let go at the deadline, for the step to end.
   bool saved = false;
   std::thread holder([&saved] {
      saved = wait_until([] { return std::filesystem::exists("mirefen_000.bmp"); });
      if (saved)
         for (int i = 0; i < 10; i++)
            tick_callback();
      key[KEY_F1] = 0;
   });
   loop_pass();
   holder.join();
   ASSERT_TRUE(saved) << "no mirefen_000.bmp while F1 was held";
   EXPECT_EQ(second_ticks - steps_before, 3) << "the time F1 was held was played";
   EXPECT_EQ(logic_ticks, 0);
   EXPECT_EQ(timer_ticks, 40);
   EXPECT_FALSE(std::filesystem::exists("mirefen_001.bmp"));
}

// Asked to quit from outside during a game (a signal, the close button): the game is put away
// and its music stopped at once, and the next step meets QUIT and ends the loop.
TEST_F(LoopInGame, QuitRequestPutsTheGameAwayAndStopsItsMusic)
{
   ASSERT_GE(voice_playing(SFX_MUSIC_GAME), 0);
   std::remove("log.txt");
   logic_ticks = 0;
   quit_requested = 1;
   loop_pass();
   EXPECT_EQ(game_state, QUIT);
   EXPECT_TRUE(actors.empty());
   EXPECT_EQ(player, nullptr);
   EXPECT_EQ(current_map, nullptr);
   EXPECT_EQ(voice_playing(SFX_MUSIC_GAME), -1) << "the game's music plays on";
   EXPECT_EQ(read_text("log.txt"), "\nAsked to quit from outside.\n\n Switching state to QUIT\n");
   tick_callback();
   EXPECT_EQ(loop_pass(), 0);
   EXPECT_EQ(read_text("log.txt"), "\nAsked to quit from outside.\n\n Switching state to QUIT\n")
      << "asked once, quit once";
}
