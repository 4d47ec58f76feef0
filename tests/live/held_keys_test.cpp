// Tests of keys held from one screen into the next: held through the splash screens into the
// title, the key's repeats must not act there until it has been let go.
#include <allegro.h>
#include <gtest/gtest.h>
#include "scratch_dir.h"
#include "screens/title.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "stand_in_gfx.h"

class HeldKeys : public testing::Test {
protected:
   ScratchDir dir;
   PALETTE pal = {};
   StandInGfx gfx;
   StandInBuffer buffer;

   void SetUp() override
   {
      gfx.put(GFX_GAME_PAL, pal);
      gfx.bitmap(GFX_TITLE, BUFFER_WIDTH, BUFFER_HEIGHT);
      gfx.bitmap(GFX_MARKER, 8, 8);
      gfx.put(GFX_FONT_MENU, font);
      gfx.put(GFX_FONT_SMALL, font);
      sound_volume = 0;
      reset_menu();
      flush_keys();
   }
   void TearDown() override { key[KEY_ESC] = key[KEY_SPACE] = key[KEY_DOWN] = 0; }

   // One tick of the loop, with a press arriving in the key buffer just before it.
   static void tick_with_press(int scancode)
   {
      if (scancode)
         simulate_keypress(scancode << 8);
      logic_ticks = 1;
      loop_pass();
   }

   // The title entered while the key is held down, as at the end of the splash screens.
   static void enter_title_holding(int scancode)
   {
      key[scancode] = 1;
      set_game_state(GOTO_TITLE);
      tick_with_press(scancode);  // a repeat already on its way
      ASSERT_EQ(game_state, TITLE);
   }
};

// ESC twice quits from the title and SPACE starts a game: their repeats would do both.
TEST_F(HeldKeys, RepeatsOfAKeyHeldIntoTheTitleDoNothingUntilItIsLetGo)
{
   for (int held : {KEY_ESC, KEY_SPACE}) {
      SCOPED_TRACE(held == KEY_ESC ? "ESC" : "SPACE");
      reset_menu();
      enter_title_holding(held);
      for (int repeat = 0; repeat < 30; repeat++)
         tick_with_press(held);
      EXPECT_EQ(game_state, TITLE);
      EXPECT_EQ(menu_page, 0);
      EXPECT_EQ(menu_selection, 0);

      key[held] = 0;  // let go: a press after that is a fresh one
      tick_with_press(0);
      tick_with_press(KEY_DOWN);
      EXPECT_EQ(menu_selection, 1) << "a key that was never held acts as ever";
      if (held == KEY_ESC) {
         tick_with_press(KEY_ESC);
         EXPECT_EQ(menu_selection, 2) << "a fresh ESC acts";
      }
   }
}

// A repeat that came while the key was held is dropped even when it is read after the key was let
// go; the press that follows the release acts.
TEST_F(HeldKeys, ARepeatFromBeforeTheReleaseIsDroppedAndTheNextPressActs)
{
   enter_title_holding(KEY_DOWN);
   simulate_keypress(KEY_DOWN << 8);  // two repeats come in while DOWN is still held...
   simulate_keypress(KEY_DOWN << 8);
   key[KEY_DOWN] = 0;  // ...and are first read after it was let go
   tick_with_press(0);
   EXPECT_EQ(menu_selection, 0);
   tick_with_press(KEY_DOWN);
   EXPECT_EQ(menu_selection, 1);
}
