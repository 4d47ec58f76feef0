// Tests of the title menu's keys: navigation, the two pages and the volume rows.
#include <allegro.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <initializer_list>
#include <vector>
#include "shell/input.h"
#include "rand_sequence.h"
#include "sound_archive.h"
#include "scratch_dir.h"
#include "screens/title.h"
#include "shell/state.h"
#include "shell/settings.h"
#include "sound/sample_bank.h"
#include "sfx_data.h"

class Title : public testing::Test {
protected:
   void SetUp() override
   {
      menu_page = 0;
      menu_selection = 0;
      game_state = TITLE;
      sound_volume = 0;  // no effect sounds, so the only rand() draw is the menu's own
      music_volume = 100;
      flush_keys();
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

// The held arrow keys decide the change, not the buffered one; on the main page, whose first
// rows stand where the volumes do, the arrows change nothing and draw nothing.
TEST_F(Title, VolumeRowsFollowTheHeldArrows)
{
   struct Case {
      int page, row, start, left, right, expected;
   } cases[] = {
      {1, 1, 110, 1, 0, 85},  {1, 1, 110, 0, 1, 135}, {1, 1, 250, 0, 1, 250},
      {1, 1, 25, 1, 0, 0},    {1, 1, 100, 1, 1, 100}, {1, 1, 0, 1, 1, 25},
      {1, 1, 100, 0, 0, 100},  // tapped and released
      {1, 0, 250, 0, 1, 250}, {1, 0, 25, 1, 0, 0},    {1, 0, 125, 1, 1, 125},
      {0, 0, 100, 1, 0, 100}, {0, 0, 100, 0, 1, 100}, {0, 1, 100, 1, 0, 100},
      {0, 1, 100, 0, 1, 100},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "page " << c.page << ", row " << c.row << " from " << c.start);
      menu_page = c.page;
      menu_selection = c.row;
      int &volume = c.row == 0 ? sound_volume : music_volume;
      volume = c.start;
      key[KEY_LEFT] = c.left;
      key[KEY_RIGHT] = c.right;
      srand(11);
      press(c.left ? KEY_LEFT : KEY_RIGHT);
      EXPECT_EQ(volume, c.expected);
      EXPECT_EQ(menu_page, c.page);
      // The sound row draws one number for its test effect, which is silent at volume 0; the
      // music row and the main page draw none.
      if (c.expected == 0 || c.row == 1 || c.page == 0) {
         int next = rand();
         srand(11);
         if (c.row == 0 && c.page == 1)
            rand();
         EXPECT_EQ(next, rand());
      }
      sound_volume = 0;
      music_volume = 100;
   }
}

// The menu with a sample bank to hear it by.
class TitleSound : public Title {
protected:
   ScratchDir dir;  // for log.txt
   std::vector<Bytes> objects;

   void SetUp() override
   {
      Title::SetUp();
      for (int i = 0; i < SOUND_OBJECTS; i++)
         objects.push_back(make_ogg(1, 22050, 22050));
      std::vector<DATAFILE> archive = archive_of(objects);
      load_sample_bank(archive.data());
      clear_listener();
      sound_volume = 100;
   }
   void TearDown() override
   {
      sound_volume = 0;
      unload_sample_bank();
      Title::TearDown();
   }
};

// The volume of the playing bank sample, or -1.
int volume_of(int index)
{
   const int voice = voice_of(get_sample(index));
   return voice < 0 ? -1 : voice_get_volume(voice);
}

// The SOUND row's test effect is the frog call below 50, the marked-tile sound below 75, else the
// death sound; it is heard at the new volume.
TEST_F(TitleSound, SoundRowTestEffectFollowsItsDraw)
{
   struct Case {
      int percent, effect;
   } cases[] = {{0, SFX_FROG_CALL_A}, {49, SFX_FROG_CALL_A}, {50, SFX_MARKED},
                {74, SFX_MARKED},     {75, SFX_DEATH},       {99, SFX_DEATH}};
   for (const Case &c : cases) {
      menu_page = 1;
      menu_selection = 0;
      sound_volume = 100;
      key[KEY_RIGHT] = 1;
      std::srand(seed_for({{100, c.percent, c.percent}}));
      press(KEY_RIGHT);
      EXPECT_EQ(sound_volume, 125);
      EXPECT_EQ(volume_of(c.effect), 125) << "draw " << c.percent;
      for (int effect : {SFX_FROG_CALL_A, SFX_MARKED, SFX_DEATH})
         EXPECT_EQ(heard(effect), effect == c.effect)
            << "draw " << c.percent << " sample " << effect;
   }
}

// The menu sound answers every move, every choice and ESC on the main page; a key that changes
// nothing is silent.
TEST_F(TitleSound, MenuSoundOnlyWhenTheKeyDoesSomething)
{
   struct Case {
      int page, row, scancode, sound;
   } cases[] = {
      {0, 0, KEY_UP, 0},    {0, 1, KEY_UP, 1},    {0, 2, KEY_DOWN, 0},  {0, 1, KEY_DOWN, 1},
      {1, 3, KEY_DOWN, 0},  {1, 2, KEY_DOWN, 1},  {0, 0, KEY_ESC, 1},   {0, 2, KEY_ESC, 1},
      {1, 1, KEY_ESC, 0},   {1, 0, KEY_SPACE, 1}, {1, 1, KEY_ENTER, 1}, {0, 1, KEY_LEFT, 0},
      {1, 3, KEY_RIGHT, 0}, {0, 0, KEY_A, 0},
   };
   for (const Case &c : cases) {
      menu_page = c.page;
      menu_selection = c.row;
      game_state = TITLE;
      press(c.scancode);
      EXPECT_EQ(heard(SFX_MENU), c.sound == 1)
         << "page " << c.page << " row " << c.row << " scancode " << c.scancode;
   }
}

// The MUSIC row's change is heard at once in the music that plays, down to silence and back.
TEST_F(TitleSound, MusicRowChangesThePlayingMusicAtOnce)
{
   music_volume = 50;
   play_music(SFX_MUSIC_TITLE);
   menu_page = 1;
   menu_selection = 1;
   struct Step {
      int scancode, volume;
   } steps[] = {{KEY_RIGHT, 75}, {KEY_LEFT, 50}, {KEY_LEFT, 25}, {KEY_LEFT, 0}, {KEY_RIGHT, 25}};
   for (const Step &step : steps) {
      key[step.scancode] = 1;
      press(step.scancode);
      key[step.scancode] = 0;
      EXPECT_EQ(music_volume, step.volume);
      EXPECT_EQ(volume_of(SFX_MUSIC_TITLE), step.volume) << "the music plays on as it was";
   }
   stop_music();
}
