// Tests of a game on the real display, keyboard and mixer: level set-up and its end, the sounds
// of a tick, the first ticks of a game, and the pause and game-over screens with their key waits.
#include <allegro.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>
#include "actors/actor.h"
#include "deadline.h"
#include "map/map.h"
#include "play/game.h"
#include "play/level.h"
#include "play/play.h"
#include "play/update.h"
#include "play_actors.h"
#include "play_gfx.h"
#include "rand_sequence.h"
#include "scratch_dir.h"
#include "shown_palette.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "sound/sample_bank.h"
#include "sound_archive.h"
#include "sfx_data.h"

namespace {

// The waits for keys to be let go: the log line after which the tick waits, what it logs between
// that line and the wait, and whether it fades the screen out before waiting.
struct Wait {
   const char *line, *then;
   bool fades;
};
const Wait PAUSE_ENTRY = {"    game paused\n", "", false};
const Wait QUIT_FROM_PAUSE = {"    game quit from pause\n", "", false};
const Wait LEAVE_GAME_OVER = {"    player left game over screen\n",
                              "\n Switching state to GOTO_TITLE\n", true};
const Wait WAITS[] = {PAUSE_ENTRY, QUIT_FROM_PAUSE, LEAVE_GAME_OVER};

size_t occurrences(const std::string &text, const std::string &line)
{
   size_t count = 0;
   for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
      count++;
   return count;
}

size_t logged(const std::string &line)
{
   return occurrences(read_text("log.txt"), line);
}

// The volume and the pan of the playing bank sample, or -1.
int volume_of(int index)
{
   const int voice = voice_of(get_sample(index));
   return voice < 0 ? -1 : voice_get_volume(voice);
}
int pan_of(int index)
{
   const int voice = voice_of(get_sample(index));
   return voice < 0 ? -1 : voice_get_pan(voice);
}
int frequency_of(int index)
{
   const int voice = voice_of(get_sample(index));
   return voice < 0 ? -1 : voice_get_frequency(voice);
}

// How a tick that ran with keys held went.
struct Held {
   std::string line;     // the wait's log line, or "" when the tick did not wait
   bool returned_early;  // it went on (returned, or logged more) while a key was still held
};

// Processor time the tick must be seen spinning in a wait, a key still held, before the key is
// let go: ample for a tick that does not wait to have gone on, however the threads are scheduled.
const std::chrono::milliseconds SPIN_PROOF(2);

// The line without its newline, for messages.
std::string quoted(const char *line)
{
   const std::string text = line;
   return "\"" + text.substr(0, text.size() - 1) + "\"";
}

// Runs one tick with the keys held. A second thread watches the log: once the tick has come to
// one of the waits and must be spinning in it, the thread presses `press` into the key buffer (if
// given) and lets the keys go one after another, checking before each that the tick has not gone
// on. A tick that returns without waiting leaves the keys held. A tick that does not come to its
// wait within the deadline gets its keys let go, and the test fails with what did not happen (the
// line returned is then "", so that the caller's check of it ends the test).
Held tick_holding(const std::vector<int> &keys, int press = 0)
{
   for (int k : keys)
      key[k] = 1;
   const std::string before = read_text("log.txt");
   const ThreadClock tick_clock;
   std::atomic<bool> returned{false}, early{false};
   std::string line, missed;
   std::thread releaser([&] {
      const Wait *wait = nullptr;
      std::string log;
      const bool settled = wait_until([&] {
         const bool done = returned;  // before reading the log: a tick may log and go on
         log = read_text("log.txt");
         for (const Wait &w : WAITS)
            if (occurrences(log, w.line) > occurrences(before, w.line))
               wait = &w;
         return wait || done;
      });
      bool waiting_now = false;
      std::string waiting;
      if (wait) {
         // Waiting now: everything up to the wait is logged and the screen is black if it fades.
         waiting = log.substr(0, log.rfind(wait->line)) + wait->line + wait->then;
         waiting_now = wait_until([&] {
            return returned ||
                   (read_text("log.txt") == waiting && (!wait->fades || palette_is_black()));
         });
         // The fade's last step waits for a retrace after the palette has gone black.
         const int black_at = retrace_count;
         if (waiting_now && wait->fades)
            waiting_now = wait_until([&] { return returned || retrace_count - black_at >= 2; });
      }
      if (!settled)
         missed = "the tick neither returned nor logged that it waits for keys";
      else if (wait && !waiting_now)
         missed = "after " + quoted(wait->line) + " the tick did not come to its wait: " +
                  (read_text("log.txt") != waiting ? "its log is not as it should be"
                                                   : "the screen did not fade to black");
      if (!missed.empty()) {
         for (int k : keys)
            key[k] = 0;
         return;
      }
      if (!wait)
         return;
      line = wait->line;
      if (press)
         simulate_keypress(press << 8);
      for (int k : keys) {
         const auto spun_from = tick_clock.used();
         if (!wait_until([&] {
                return returned || read_text("log.txt") != waiting ||
                       tick_clock.used() - spun_from >= SPIN_PROOF;
             }))
            missed = "the tick stopped running in its wait for keys";
         if (returned || read_text("log.txt") != waiting)
            early = true;
         key[k] = 0;
      }
   });
   play_update();
   returned = true;
   releaser.join();
   if (!missed.empty())
      ADD_FAILURE() << missed;
   return {line, early};
}

const int SAMPLE_RATE = 22050;  // of the stand-in sounds

// Sounds decoded into the bank, effects and music loud enough to find on the mixer.
class Play : public testing::Test {
protected:
   ScratchDir dir;
   StandInPlayGfx gfx;
   StandInBuffer buffer;
   std::vector<Bytes> sounds;
   int saved_sound = 0, saved_music = 0, saved_high_score = 0;

   void SetUp() override
   {
      saved_sound = sound_volume;
      saved_music = music_volume;
      saved_high_score = high_score;
      for (int i = 0; i < SOUND_OBJECTS; i++)
         sounds.push_back(make_ogg(1, SAMPLE_RATE, SAMPLE_RATE));
      std::vector<DATAFILE> archive = archive_of(sounds);
      load_sample_bank(archive.data());
      sound_volume = 200;
      music_volume = 150;
      release_play_keys();
      flush_keys();
      game_state = TITLE;
   }
   void TearDown() override
   {
      release_play_keys();
      flush_keys();
      end_game();
      stop_music();
      unload_sample_bank();
      sound_volume = saved_sound;
      music_volume = saved_music;
      high_score = saved_high_score;
   }

   // As the title menu starts a game, once the screen is black.
   static void start_game()
   {
      new_game();
      start_level();
      set_game_state(PLAY);
   }
   // A game whose player has just come to the end of its dying: the next tick is game over.
   static void start_game_over()
   {
      start_game();
      player->death_timer = 1;
   }
   // Back at the title's door: no game left, the music stopped, the screen faded to black.
   static void expect_left_for_the_title(const Wait &wait)
   {
      EXPECT_EQ(game_state, GOTO_TITLE);
      EXPECT_TRUE(actors.empty());
      EXPECT_EQ(player, nullptr);
      EXPECT_EQ(current_map, nullptr);
      EXPECT_EQ(volume_of(SFX_MUSIC_GAME), -1) << "the music plays on";
      EXPECT_TRUE(palette_is_black());
      const std::string log = read_text("log.txt");
      EXPECT_NE(log.find(std::string(wait.line) + "\n Switching state to GOTO_TITLE\n"),
                std::string::npos);
   }
};

// --- Set-up and its end ---

int pocket_checks = 0;
unsigned frog_seed = 0;

// Rejects the first two maps; once a map is taken, seeds the numbers the first frog will draw.
int reject_two_maps(CMap &)
{
   if (++pocket_checks <= 2)
      return 1;
   std::srand(frog_seed);
   return 0;
}

TEST_F(Play, SetUpRebuildsRejectedMapsThenPlacesThePlayerAndTheFirstFrog)
{
   struct Case {
      int music, frog_x, frog_y;  // the frog's places: 30 + number % 180
   } cases[] = {{150, 0, 179}, {0, 179, 0}};
   for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "music volume " << c.music);
      std::remove("log.txt");
      music_volume = c.music;
      pocket_checks = 0;
      frog_seed = seed_for({{180, c.frog_x, c.frog_x}, {180, c.frog_y, c.frog_y}});
      logic_ticks = 57;
      set_palette(black_palette);  // the title has faded out

      new_game();
      start_level_rejecting(reject_two_maps);

      const std::string log = read_text("log.txt");
      EXPECT_EQ(log.substr(0, log.find("  starting game play\n")),
                "\nStarting new game.\n"
                "\nStarting level (1).\n"
                "  creating player\n"
                "  creating map\n    creating tiles\n    * map has pockets, must be recreated\n"
                "  creating map\n    creating tiles\n    * map has pockets, must be recreated\n"
                "  creating map\n    creating tiles\n"
                "  creating frogs\n");
      EXPECT_EQ(occurrences(log, "    playing music at volume 150\n"), c.music ? 1u : 0u);
      EXPECT_EQ(pocket_checks, 3);
      ASSERT_EQ(actors.size(), 2u);
      EXPECT_EQ(actors.front(), player);
      EXPECT_EQ(player->kind, PLAYER);
      EXPECT_EQ(player->controlled, 1);
      EXPECT_EQ(player->x, 100.0);
      EXPECT_EQ(player->y, 100.0);
      EXPECT_EQ(player->sprite, gfx_bitmap(GFX_PLAYER));
      const CActor *frog = actors.back();
      EXPECT_EQ(frog->kind, FROG);
      EXPECT_EQ(frog->sprite, gfx_bitmap(GFX_FROG_0));
      EXPECT_EQ(frog->x, 30 + c.frog_x);
      EXPECT_EQ(frog->y, 30 + c.frog_y);
      EXPECT_EQ(frog_count, 1);

      EXPECT_EQ(logic_ticks, 0);
      EXPECT_EQ(game_state, TITLE);
      EXPECT_TRUE(palette_is(game_palette())) << "the game is not faded in";
      EXPECT_TRUE(heard(SFX_LEVEL_START));
      EXPECT_EQ(volume_of(SFX_MUSIC_GAME), c.music ? 150 : -1);
      end_game();
      stop_music();
   }
}

TEST_F(Play, EndGameLeavesNothingBehindAndTheNextGameStartsClean)
{
   start_game();
   for (int tick = 0; tick < 400; tick++)
      play_update();
   ASSERT_FALSE(of_kind(BOUNCER).empty());
   end_game();
   EXPECT_TRUE(actors.empty());
   EXPECT_EQ(player, nullptr);
   EXPECT_EQ(current_map, nullptr);
   end_game();  // nothing left to end: harmless

   // Without a player an effect sounds full and centred, wherever it is.
   play_effect(SFX_MENU, 300, 50);
   EXPECT_EQ(pan_of(SFX_MENU), 128);
   EXPECT_EQ(volume_of(SFX_MENU), 200);
   stop_sample(get_sample(SFX_MENU));

   start_game();
   ASSERT_EQ(actors.size(), 2u);
   EXPECT_EQ(actors.front(), player);
   EXPECT_EQ(actors.back()->kind, FROG);
   EXPECT_EQ(play_seconds, 0);
   EXPECT_EQ(second_ticks, 1);
   EXPECT_EQ(frog_timer, 149);
   EXPECT_EQ(bouncer_timer, 299);
   // Heard from the new player: 200 pixels to its right is full right.
   play_effect(SFX_MENU, 300, 100);
   EXPECT_EQ(pan_of(SFX_MENU), 255);
}

// The tick inside set-up is the first of the game.
TEST_F(Play, FirstBouncerInThe301stTickAndTheClockMovesAfter51)
{
   sound_volume = 0;
   start_game();
   int first_bouncer = 0, first_new_frog = 0;
   for (int tick = 2; tick <= 301; tick++) {
      play_update();
      if (!first_bouncer && !of_kind(BOUNCER).empty())
         first_bouncer = tick;
      if (!first_new_frog && frog_count > 1)
         first_new_frog = tick;
      if (tick == 50 || tick == 51) {
         EXPECT_EQ(play_seconds, tick - 50) << "tick " << tick;
      }
   }
   EXPECT_EQ(first_bouncer, 301);
   EXPECT_TRUE(first_new_frog == 0 || first_new_frog > 150) << first_new_frog;
}

// --- Sounds of a tick ---

// Heard from the player at (100, 100) with effects at 200: a bouncer as it passes the map's right
// edge (x 240) and at each landing, and a frog as it sets off to wander, with call A or B as its
// third draw says. Each at its place, at the pitch its draws give.
TEST_F(Play, BouncersAndWanderingFrogsAreHeard)
{
   start_game();
   CActor *bouncer = spawn_actor(0, 100, BOUNCER, 0);
   bouncer->x = 242.5;  // 239.5 after its next step: in view, 139 to the player's right
   bouncer->height = 50;
   actors.push_back(bouncer);
   std::vector<int> draws = rand_sequence(7, 2);
   bouncer->update(current_map, actors);
   // 200 * (64000 - 139 * 139) / 64000 = 139.6; pan 127 + 139 * 128 / 200 = 215.
   EXPECT_EQ(volume_of(SFX_BOUNCER_NEAR), 139);
   EXPECT_EQ(pan_of(SFX_BOUNCER_NEAR), 215);
   EXPECT_EQ(frequency_of(SFX_BOUNCER_NEAR), SAMPLE_RATE * (900 + draws[1] % 400) / 1000);
   stop_sample(get_sample(SFX_BOUNCER_NEAR));
   bouncer->update(current_map, actors);
   EXPECT_FALSE(heard(SFX_BOUNCER_NEAR)) << "once per bouncer";

   bouncer->height = 0.05;  // lands in its next step, at 233.5
   draws = rand_sequence(8, 1);
   ASSERT_EQ(bouncer->update(current_map, actors), LANDED);
   // 133 to the right: 200 * (64000 - 133 * 133) / 64000 = 144.7; pan 127 + 133 * 128 / 200.
   EXPECT_EQ(volume_of(SFX_BOUNCER_LAND), 144);
   EXPECT_EQ(pan_of(SFX_BOUNCER_LAND), 212);
   EXPECT_EQ(frequency_of(SFX_BOUNCER_LAND), SAMPLE_RATE * (1000 + draws[0] % 200) / 1000);
   stop_sample(get_sample(SFX_BOUNCER_LAND));

   for (int call : {SFX_FROG_CALL_A, SFX_FROG_CALL_B}) {
      SCOPED_TRACE(testing::Message() << "call " << call);
      CActor *frog = spawn_actor(100, 180, FROG, 0);  // 80 below the player, standing
      frog->entering = 0;
      frog->idle_ticks = 50;  // the next still tick is its 51st
      actors.push_back(frog);
      const int choice = call - SFX_FROG_CALL_A;
      draws = rand_sequence(seed_for({ANY_DRAW, ANY_DRAW, {2, choice, choice}}), 4);
      frog->update(current_map, actors);
      ASSERT_EQ(frog->wandering, 1);
      // 200 * (64000 - 80 * 80) / 64000 = 180, straight below: pan 127.
      EXPECT_EQ(volume_of(call), 180);
      EXPECT_EQ(pan_of(call), 127);
      EXPECT_EQ(frequency_of(call), SAMPLE_RATE * (1000 + draws[3] % 200) / 1000);
      stop_sample(get_sample(call));
      EXPECT_FALSE(heard(SFX_FROG_CALL_A) || heard(SFX_FROG_CALL_B)) << "one call only";
   }
}

TEST_F(Play, MarkedTilesWarnEveryTwentyTicksAndKillAtFifty)
{
   start_game();
   player->x = player->y = 100.5;  // standing on cell (6, 6)
   current_map->tiles[6][6]->type = MARKED_BASE;
   for (int tick = 1; tick <= 60; tick++) {
      SCOPED_TRACE(testing::Message() << "tick " << tick);
      count_marked_ticks();
      EXPECT_EQ(marked_ticks, tick <= 50 ? tick : 100 - tick) << "only falls once dying";
      EXPECT_EQ(heard(SFX_MARKED), tick == 1 || tick == 21 || tick == 41);
      EXPECT_EQ(heard(SFX_DEATH), tick == 50);
      EXPECT_EQ(player->get_death_timer(), tick < 50 ? 0 : 120);
   }
   EXPECT_EQ(logged("    player died\n"), 1u);

   // Alive again: off the marked cell the count falls to 0 and stays; back on, it warns at 1.
   player->death_timer = 0;
   marked_ticks = 3;
   player->x = 104;
   for (int expected : {2, 1, 0, 0}) {
      count_marked_ticks();
      EXPECT_EQ(marked_ticks, expected);
   }
   player->x = 103.9;
   count_marked_ticks();
   EXPECT_EQ(marked_ticks, 1);
   EXPECT_TRUE(heard(SFX_MARKED));

   // The point tested is 8 right of and 4 below the player's whole-pixel position.
   struct Case {
      double x, y;
      bool on;
   } cases[] = {
      {103.9, 100, true}, {104.0, 100, false}, {88.0, 100, true},  {87.9, 100, false},
      {100, 92.0, true},  {100, 91.9, false},  {100, 107.9, true}, {100, 108.0, false},
   };
   for (const Case &c : cases) {
      player->x = c.x;
      player->y = c.y;
      marked_ticks = 5;
      count_marked_ticks();
      EXPECT_EQ(marked_ticks, c.on ? 6 : 4) << c.x << "," << c.y;
   }
}

TEST_F(Play, EveryBonusSoundsAndOnlyTheFirstPastTheBestSoundsNewBest)
{
   const int games[][2] = {{150, 3}, {50, 2}};  // the best so far, bonuses in the game
   for (const auto &g : games) {
      start_game();
      high_score = g[0];
      for (int bonus = 1; bonus <= g[1]; bonus++) {
         SCOPED_TRACE(testing::Message() << "best " << g[0] << ", bonus " << bonus);
         bonus_timer = -1;
         std::srand(seed_for({{100, 91, 99}}));
         hand_out_bonus();
         EXPECT_EQ(score, 100 * bonus);
         EXPECT_TRUE(heard(SFX_BONUS));
         EXPECT_EQ(heard(SFX_HIGH_SCORE), score > g[0] && score - 100 <= g[0]);
         EXPECT_EQ(high_score, std::max(g[0], score));
      }
      end_game();
   }
}

TEST_F(Play, GameOverComesWhenTheDyingEndsAndCountsTo999WithoutBonuses)
{
   start_game();
   key[KEY_LEFT] = 1;  // ignored while dying
   player->kill();
   for (int tick = 1; tick < 119; tick++) {
      play_update();
      ASSERT_EQ(game_over_ticks, 0) << "tick " << tick;
   }
   play_update();
   EXPECT_EQ(game_over_ticks, 2);
   EXPECT_TRUE(heard(SFX_GAME_OVER));
   const std::string log = read_text("log.txt");
   EXPECT_LT(log.find("    player died\n"), log.find("    game over\n"));
   EXPECT_EQ(player->x, 100.0);

   bonus_timer = -1;
   const int clock = 51 * play_seconds + second_ticks;  // the clock's ticks (it moves every 51)
   for (int tick = 3; tick <= 1000; tick++) {
      play_update();
      ASSERT_EQ(game_over_ticks, std::min(tick, 999));
   }
   EXPECT_EQ(score, 0);
   EXPECT_EQ(51 * play_seconds + second_ticks - clock, 998) << "the clock runs on every tick";
   EXPECT_EQ(game_state, PLAY);
   EXPECT_EQ(logged("    game over\n"), 1u);
}

// --- Pause ---

TEST_F(Play, PauseEntryWaitsForEscapeToBeLetGoThenForgetsEveryKeyPressed)
{
   start_game();
   const int ticks_before = second_ticks;
   simulate_keypress(KEY_C << 8);  // pressed before the entry

   const Held held = tick_holding({KEY_ESC}, KEY_B);

   ASSERT_EQ(held.line, PAUSE_ENTRY.line);
   EXPECT_FALSE(held.returned_early);
   EXPECT_EQ(pause_ticks, 1);
   EXPECT_FALSE(press_waiting()) << "a key pressed before or during the entry would resume";
   EXPECT_EQ(volume_of(SFX_MUSIC_GAME), 150 / 4);
   EXPECT_EQ(second_ticks, ticks_before + 1) << "the tick of the entry still runs the clock";

   play_update();  // ESC is up again: the game stays paused
   EXPECT_EQ(pause_ticks, 2);
   EXPECT_EQ(game_state, PLAY);
}

// An arrow held while walking into the pause: its repeats do not end the pause, a fresh press does.
TEST_F(Play, AnArrowHeldIntoThePauseDoesNotEndIt)
{
   start_game();
   key[KEY_LEFT] = 1;
   ASSERT_EQ(tick_holding({KEY_ESC}).line, PAUSE_ENTRY.line);
   for (int repeat = 0; repeat < 10; repeat++) {
      simulate_keypress(KEY_LEFT << 8);
      play_update();
   }
   EXPECT_EQ(pause_ticks, 11);
   key[KEY_LEFT] = 0;
   poll_input();  // as the loop does before each step: the key is seen let go
   play_update();
   simulate_keypress(KEY_LEFT << 8);
   play_update();
   EXPECT_EQ(pause_ticks, 0);
}

TEST_F(Play, PausedTicksStandStillUntilAnyKeyResumes)
{
   start_game();
   CActor *bouncer = spawn_actor(200, 100, BOUNCER, 0);
   actors.push_back(bouncer);
   ASSERT_EQ(tick_holding({KEY_ESC}).line, PAUSE_ENTRY.line);
   const double bouncer_x = bouncer->x;
   const int seconds = play_seconds, ticks = second_ticks, frogs = frog_timer;

   for (int paused = 2; paused <= 120; paused++) {
      logic_ticks = 5;
      play_update();
      ASSERT_EQ(pause_ticks, std::min(paused, 100));
      ASSERT_EQ(logic_ticks, 0);
   }
   EXPECT_EQ(bouncer->x, bouncer_x);
   EXPECT_EQ(play_seconds, seconds);
   EXPECT_EQ(second_ticks, ticks);
   EXPECT_EQ(frog_timer, frogs);
   EXPECT_EQ(volume_of(SFX_MUSIC_GAME), 150 / 4);

   simulate_keypress(KEY_A << 8);
   play_update();
   EXPECT_EQ(pause_ticks, 0);
   EXPECT_EQ(logged("    game resumed\n"), 1u);
   EXPECT_EQ(volume_of(SFX_MUSIC_GAME), 150);
   EXPECT_EQ(second_ticks, ticks + 1) << "the tick that resumes is a full tick";
   EXPECT_EQ(bouncer->x, bouncer_x - 3);
   EXPECT_EQ(next_press(), KEY_A) << "the key that resumed stays waiting";
}

TEST_F(Play, EscapeWhilePausedQuitsToTheTitleOnceLetGo)
{
   start_game();
   ASSERT_EQ(tick_holding({KEY_ESC}).line, PAUSE_ENTRY.line);
   play_update();

   const Held held = tick_holding({KEY_ESC});

   ASSERT_EQ(held.line, QUIT_FROM_PAUSE.line);
   EXPECT_FALSE(held.returned_early);
   expect_left_for_the_title(QUIT_FROM_PAUSE);
}

// --- Game over ---

TEST_F(Play, SpaceHeldFromGameOverLeavesInThe31stTickAfterIt)
{
   start_game_over();
   for (int tick = 0; tick <= 30; tick++) {  // the tick in which game over starts, and 30 more
      ASSERT_EQ(tick_holding({KEY_SPACE}).line, "") << "tick " << tick;
      ASSERT_EQ(game_over_ticks, 2 + tick);
      ASSERT_EQ(game_state, PLAY);
   }
   const Held held = tick_holding({KEY_SPACE});
   ASSERT_EQ(held.line, LEAVE_GAME_OVER.line);
   EXPECT_FALSE(held.returned_early);
   expect_left_for_the_title(LEAVE_GAME_OVER);
   EXPECT_EQ(logged(PAUSE_ENTRY.line), 0u);
}

// ESC before the guard pauses instead; after it, SPACE, ESC or both leave, once all are let go.
TEST_F(Play, GameOverScreenLeftOnlyAfterItsGuardAndOnceTheKeysAreLetGo)
{
   struct Case {
      int ticks_before;  // after the tick in which game over starts
      std::vector<int> keys;
      const Wait &wait;
   } cases[] = {
      {-1, {KEY_ESC}, PAUSE_ENTRY},  // in the tick in which game over starts
      {29, {KEY_ESC}, PAUSE_ENTRY},  // game_over_ticks 32: not yet above the guard
      {30, {KEY_ESC}, LEAVE_GAME_OVER},
      {30, {KEY_SPACE}, LEAVE_GAME_OVER},
      {30, {KEY_SPACE, KEY_ESC}, LEAVE_GAME_OVER},
      {500, {KEY_ESC, KEY_SPACE}, LEAVE_GAME_OVER},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << c.keys.size() << " keys after " << c.ticks_before);
      start_game_over();
      for (int tick = 0; tick <= c.ticks_before; tick++)
         play_update();

      const Held held = tick_holding(c.keys);

      ASSERT_EQ(held.line, c.wait.line);
      EXPECT_FALSE(held.returned_early);
      if (&c.wait == &PAUSE_ENTRY) {
         EXPECT_EQ(game_state, PLAY);
         EXPECT_EQ(pause_ticks, 1);
         EXPECT_EQ(game_over_ticks, c.ticks_before + 3);
         EXPECT_EQ(logged(LEAVE_GAME_OVER.line), 0u);
      } else {
         expect_left_for_the_title(c.wait);
      }
      end_game();
      std::remove("log.txt");
   }
}

}  // namespace
