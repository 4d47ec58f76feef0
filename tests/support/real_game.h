// real_game.h -- the game's real archives, sample bank, palette, light table and back buffer,
// set up in a scratch folder (for log.txt) for live tests that play whole games, and taken down
// again after them.
#pragma once
#include <allegro.h>
#include <gtest/gtest.h>
#include <filesystem>
#include "play/play.h"
#include "restless_keys.h"
#include "scratch_dir.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "sound/sample_bank.h"

class RealGame : public testing::Test {
protected:
   ScratchDir dir;

   void SetUp() override
   {
      std::filesystem::current_path(MIREFEN_BINARY_DIR);
      std::string problem;
      ASSERT_TRUE(load_archives(problem)) << problem;
      std::filesystem::current_path(dir.path());
      derive_game_palette(game_palette());
      create_light_table(&light_table, game_palette(), 0, 0, 0, nullptr);
      load_sample_bank(sfx_data);
      back_buffer = create_bitmap(BUFFER_WIDTH, BUFFER_HEIGHT);
      sound_volume = 200;
      music_volume = 100;
      high_score = 500;
   }
   void TearDown() override
   {
      end_game();
      RestlessKeys::release();
      key[KEY_ESC] = key[KEY_SPACE] = 0;
      flush_keys();
      stop_music();
      unload_sample_bank();
      destroy_bitmap(back_buffer);
      back_buffer = nullptr;
      unload_datafile(gfx_data);
      unload_datafile(sfx_data);
      gfx_data = sfx_data = nullptr;
   }

   // As the title's PLAY row starts a game.
   static void start_game()
   {
      new_game();
      start_level();
      set_game_state(PLAY);
   }
};
