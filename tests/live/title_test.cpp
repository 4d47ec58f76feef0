// Tests of the title menu's keys: navigation, the two pages and the volume rows.
#include <allegro.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include "screens/title.h"
#include "shell/loop.h"
#include "shell/settings.h"

class Title : public testing::Test {
protected:
   void SetUp() override
   {
      menu_page = 0;
      menu_selection = 0;
      game_state = TITLE;
      sound_volume = 0;  // no effect sounds, so the only rand() draw is the menu's own
      music_volume = 100;
      clear_keybuf();
      key[KEY_LEFT] = key[KEY_RIGHT] = 0;
   }
   void TearDown() override { key[KEY_LEFT] = key[KEY_RIGHT] = 0; }

   // One buffered press read by one logic step of the menu.
   void press(int scancode)
   {
      simulate_keypress(scancode << 8);
      title_logic();
   }
};

TEST_F(Title, EscapeOnTheMainPageGoesToQuitThenQuits)
{
   press(KEY_ESC);
   EXPECT_EQ(menu_selection, 2);
   EXPECT_EQ(game_state, TITLE);
   press(KEY_ESC);
   EXPECT_EQ(game_state, QUIT);
}

TEST_F(Title, RowsStopAtTheEdgesOfEachPage)
{
   press(KEY_UP);
   EXPECT_EQ(menu_selection, 0);
   for (int i = 0; i < 5; i++)
      press(KEY_DOWN);
   EXPECT_EQ(menu_selection, 2);
   menu_page = 1;
   for (int i = 0; i < 5; i++)
      press(KEY_DOWN);
   EXPECT_EQ(menu_selection, 3);
}

TEST_F(Title, OptionsPageOpensIgnoresEscapeAndGoesBackToOptions)
{
   press(KEY_DOWN);
   press(KEY_ENTER);
   EXPECT_EQ(menu_page, 1);
   EXPECT_EQ(menu_selection, 0);
   press(KEY_ESC);
   EXPECT_EQ(menu_page, 1);
   EXPECT_EQ(menu_selection, 0);
   for (int i = 0; i < 3; i++)
      press(KEY_DOWN);
   press(KEY_SPACE);
   EXPECT_EQ(menu_page, 0);
   EXPECT_EQ(menu_selection, 1);
}

// The held arrow keys decide the change, not the buffered one.
TEST_F(Title, VolumeRowsFollowTheHeldArrows)
{
   struct Case {
      int row, start, left, right, expected;
   } cases[] = {
      {1, 110, 1, 0, 85},   {1, 110, 0, 1, 135}, {1, 250, 0, 1, 250}, {1, 25, 1, 0, 0},
      {1, 100, 1, 1, 100},  {1, 0, 1, 1, 25},    {1, 100, 0, 0, 100},  // tapped and released
      {0, 250, 0, 1, 250},  {0, 25, 1, 0, 0},    {0, 125, 1, 1, 125},
   };
   for (const Case &c : cases) {
      menu_page = 1;
      menu_selection = c.row;
      int &volume = c.row == 0 ? sound_volume : music_volume;
      volume = c.start;
      key[KEY_LEFT] = c.left;
      key[KEY_RIGHT] = c.right;
      srand(11);
      press(c.left ? KEY_LEFT : KEY_RIGHT);
      EXPECT_EQ(volume, c.expected) << "row " << c.row << " from " << c.start;
      // The sound row draws one number for its test effect, which is silent at volume 0; the
      // music row draws none.
      if (c.expected == 0 || c.row == 1) {
         int next = rand();
         srand(11);
         if (c.row == 0)
            rand();
         EXPECT_EQ(next, rand()) << "row " << c.row << " from " << c.start;
      }
      sound_volume = 0;
   }
}
