// Tests of whole runs of the program inside the test process, on the built archives: start-up
// with its settings file and splash screens, the title, and the ends of a run from outside by a
// signal, through the shutdown that saves the settings. A second thread plays the user.
#include <allegro.h>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include "deadline.h"
#include "live_system.h"
#include "scratch_dir.h"
#include "shown_palette.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/quit_request.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "sound/sample_bank.h"
#include "sound_archive.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Start-up decodes every sound of the built archive behind the first splash: slower than
// anything else a live test waits for, above all under the sanitizers.
const std::chrono::seconds START_LIMIT(40);

const char TITLE_ENTERED[] = "\n Switching state to TITLE\n";
const char GAME_ENTERED[] = "\n Switching state to PLAY\n";

// What the log holds from a request from outside on: the loop meets QUIT at once, no card is
// shown, and the shutdown saves the settings.
const char ENDED_FROM_OUTSIDE[] =
   "\nAsked to quit from outside.\n"
   "\n Switching state to QUIT\n"
   "\nExit game:\n destroying bitmaps\n unloading graphics\n unloading sounds\n"
   " saving game data\n exiting allegro\n";

// A settings file: windowed, effects volume, music volume, best score, little-endian.
Bytes settings_bytes(int windowed, int effects, int music, int best)
{
   Bytes bytes;
   for (int value : {windowed, effects, music, best})
      for (int i = 0; i < 4; i++)
         bytes.push_back(static_cast<unsigned char>(static_cast<unsigned>(value) >> (8 * i)));
   return bytes;
}

Bytes file_bytes(const char *name)
{
   std::ifstream in(name, std::ios::binary);
   return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool logged(const std::string &text)
{
   return read_text("log.txt").find(text) != std::string::npos;
}

bool wait_for_log(const std::string &text, std::chrono::steady_clock::duration limit = WAIT_LIMIT)
{
   return wait_until([&] { return logged(text); }, limit);
}

// The log from the first occurrence of text on, "" when it is not there.
std::string log_from(const std::string &text)
{
   const std::string log = read_text("log.txt");
   const size_t at = log.find(text);
   return at == std::string::npos ? "" : log.substr(at);
}

// Holds the key until done() holds or the limit has passed, then lets go; whether done() held.
// The key is pressed again and again: the window system may let go of it on the game's behalf
// when a new window takes the keyboard.
template <class Done>
bool hold_until(int scancode, Done done, std::chrono::steady_clock::duration limit = WAIT_LIMIT)
{
   const bool held = wait_until(
      [&] {
         key[scancode] = 1;
         return done();
      },
      limit);
   key[scancode] = 0;
   return held;
}

// Sends the signal as the desktop would; whether the game took it as a request to quit. A signal
// left to its default action would end the test program, and one the game ignores would leave
// the run going: in both cases the request is made directly instead, so that the run ends in
// order and the test fails.
bool ask_to_quit(int signal)
{
   struct sigaction now = {};
   sigaction(signal, nullptr, &now);
   const bool caught = now.sa_handler != SIG_DFL;
   if (caught)
      std::raise(signal);
   const bool heard = caught && wait_until([] { return quit_requested != 0; });
   quit_requested = 1;
   return heard;
}

// The volume of the playing bank sample, or -1.
int volume_of(int index)
{
   const int voice = voice_of(get_sample(index));
   return voice < 0 ? -1 : voice_get_volume(voice);
}

// A scratch folder with the built archives in data/, as the game finds them in the build tree.
class Run : public testing::Test {
protected:
   ScratchDir dir;

   void SetUp() override
   {
      allegro_exit();  // the run brings the library up itself, as the program starts it
      fs::create_directory("data");
      for (const char *name : {"gfx.dat", "sfx.dat"})
         fs::create_symlink(fs::path(MIREFEN_BINARY_DIR) / "data" / name, fs::path("data") / name);
   }
   // The run ended with the library; the tests after this one need it again.
   void TearDown() override
   {
      key[KEY_SPACE] = 0;
      quit_requested = 0;
      init_ok = 0;
      set_display_lost_handler(nullptr);
      if (sfx_data) {  // the shell leaves it to the end of the process
         unload_datafile(sfx_data);
         sfx_data = nullptr;
      }
      ASSERT_TRUE(start_live_system());
   }

   // The program as it runs from a command line without options.
   static int run()
   {
      const char *argv[] = {"mirefen"};
      return run_game(1, argv);
   }
   static void write_settings(const Bytes &bytes)
   {
      std::ofstream("data/fh.dat", std::ios::binary)
         .write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
   }
};

// Without a settings file the game starts on the defaults and says so. SPACE held from the start
// passes both splashes once loading is done; the title plays its music; a hang-up (the terminal
// closed) ends the run in order and writes the defaults.
TEST_F(Run, FirstStartPlaysOnTheDefaultsAndAHangUpEndsItSavingThem)
{
   bool reached_title = false, hung_up = false;
   int title_music = -1;
   std::thread user([&] {
      reached_title = hold_until(
         KEY_SPACE, [] { return logged(TITLE_ENTERED); }, START_LIMIT);
      if (reached_title && wait_for_log(std::string(TITLE_ENTERED) + "    playing music"))
         title_music = volume_of(SFX_MUSIC_TITLE);
      hung_up = ask_to_quit(SIGHUP);  // ends a run that got stuck on the way too
   });
   const int code = run();
   user.join();

   EXPECT_EQ(code, EXIT_DONE);
   ASSERT_TRUE(reached_title) << read_text("log.txt");
   EXPECT_TRUE(logged(" loading game config\n"
                      "    something wrong with game data\n"
                      "  *** failed, resetting to defaults\n"));
   EXPECT_EQ(title_music, 100) << "the title music at the default volume";
   EXPECT_TRUE(hung_up) << "SIGHUP did not ask the game to quit";
   EXPECT_EQ(log_from("\nAsked to quit from outside."), ENDED_FROM_OUTSIDE);
   EXPECT_EQ(file_bytes("data/fh.dat"), settings_bytes(1, 200, 100, 500));
}

// A stored settings file is played with (its music volume is heard in a game) and written back
// whole at the end, the bytes past sixteen dropped: a terminate (logging out) in a game ends the
// run as the hang-up does.
TEST_F(Run, StoredSettingsAreUsedAndATerminateInAGameSavesThem)
{
   const Bytes stored = settings_bytes(1, 150, 50, 4321);
   Bytes longer = stored;
   longer.insert(longer.end(), {1, 2, 3, 4});
   write_settings(longer);
   bool reached_game = false, terminated = false;
   int game_music = -1;
   std::thread user([&] {
      if (hold_until(
             KEY_SPACE, [] { return logged(TITLE_ENTERED); }, START_LIMIT)) {
         // SPACE on PLAY, the row the title starts on; pressed again until the game has begun,
         // since entering the title empties the key buffer.
         reached_game = wait_until([] {
            simulate_keypress(KEY_SPACE << 8);
            return wait_for_log(GAME_ENTERED, std::chrono::milliseconds(500));
         });
      }
      if (reached_game)
         game_music = volume_of(SFX_MUSIC_GAME);
      terminated = ask_to_quit(SIGTERM);
   });
   const int code = run();
   user.join();

   EXPECT_EQ(code, EXIT_DONE);
   ASSERT_TRUE(reached_game) << read_text("log.txt");
   EXPECT_FALSE(logged("something wrong with game data"));
   EXPECT_EQ(game_music, 50);
   EXPECT_TRUE(terminated) << "SIGTERM did not ask the game to quit";
   EXPECT_EQ(log_from("\nAsked to quit from outside."), ENDED_FROM_OUTSIDE);
   EXPECT_EQ(file_bytes("data/fh.dat"), stored);
}

// The first splash ends when its time is up; the second is then shown and faded in with its own
// palette, and stays until a key or its time. An interrupt (Ctrl+C) on the title ends the run.
TEST_F(Run, SecondSplashIsShownWithItsOwnPalette)
{
   bool started = false, faded_in = false, shown = false, reached_title = false;
   bool interrupted = false;
   std::thread user([&] {
      started = wait_for_log(" init OK!\n", START_LIMIT);
      if (started) {
         timer_ticks = 400;  // eight seconds since the first splash was shown
         faded_in = wait_until([] { return palette_is(gfx_palette(GFX_SPLASH_PAL)); });
         // The splash waits for its time or a key, drawing nothing meanwhile.
         BITMAP *picture = gfx_bitmap(GFX_SPLASH_SECOND);
         shown = true;
         for (int y = 0; y < BUFFER_HEIGHT; y++)
            shown = shown && std::memcmp(back_buffer->line[y], picture->line[y], BUFFER_WIDTH) == 0;
      }
      reached_title = hold_until(KEY_SPACE, [] { return logged(TITLE_ENTERED); });
      interrupted = ask_to_quit(SIGINT);
   });
   const int code = run();
   user.join();

   EXPECT_EQ(code, EXIT_DONE);
   ASSERT_TRUE(started) << read_text("log.txt");
   EXPECT_TRUE(faded_in) << "the second splash did not fade in with its palette";
   EXPECT_TRUE(shown) << "the second splash picture is not in the back buffer";
   EXPECT_TRUE(reached_title);
   EXPECT_TRUE(interrupted) << "SIGINT did not ask the game to quit";
   EXPECT_EQ(log_from("\nAsked to quit from outside."), ENDED_FROM_OUTSIDE);
}

}  // namespace
