"""End-to-end: the real game binary starting up, failing to start, and shutting down."""

import os
import struct
import subprocess
import tempfile
import unittest

from harness import Game

HEADER = ["Mirefen v1.0 log file", "-" * 45, "", "", "Init game:"]
STEPS_TO_DATA = [
    " initializing allegro",
    " setting up timers",
    " setting color depth (8)",
    " installing sound",
    " allocating memory buffers",
    " loading game config",
]
EXIT_WITHOUT_SAVING = ["", "Exit game:", " destroying bitmaps", " unloading graphics",
                       " unloading sounds", " exiting allegro", ""]
SETTINGS = struct.pack("<4i", 0, 150, 0, 1234)


class FailedLoad(unittest.TestCase):
    """Missing archives end start-up through the data failure, and nothing is saved."""

    def check_failure(self, **archives):
        with Game(settings=SETTINGS, **archives) as game:
            self.assertEqual(game.start().wait_exit(), 255)
            lines = game.log_lines()
            self.assertEqual(lines[:5], HEADER)
            self.assertEqual(lines[5:11], STEPS_TO_DATA)
            self.assertEqual(lines[11:14], [" entering gfx mode", " loading data", "  *** failed"])
            self.assertEqual(lines[14:], EXIT_WITHOUT_SAVING)
            self.assertEqual(game.messages(), ["Mirefen:\nFailed to load data.\n",
                                               "Mirefen:\nFailed to init game.\n"])
            self.assertEqual(game.settings(), SETTINGS)

    def test_sound_archive_missing(self):
        self.check_failure(sfx=False)

    def test_graphics_archive_missing(self):
        self.check_failure(gfx=False)

    def test_no_settings_file_is_not_created_by_a_failed_start(self):
        with Game(sfx=False) as game:
            game.start().wait_exit()
            lines = game.log_lines()
            self.assertEqual(lines[10:13], [" loading game config",
                                            "    something wrong with game data",
                                            "  *** failed, resetting to defaults"])
            self.assertIsNone(game.settings())


if __name__ == "__main__":
    unittest.main()


class NoDisplay(unittest.TestCase):
    """Without any display the library cannot start: said plainly, then the normal shutdown."""

    def test_failed_library_start_is_reported_and_shut_down(self):
        with tempfile.TemporaryDirectory() as folder:
            env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
            env["HOME"] = folder
            run = subprocess.run([os.environ["MIREFEN_BIN"]], cwd=folder, env=env,
                                 capture_output=True, text=True, timeout=60)
            self.assertEqual(run.returncode, 255)
            self.assertIn("Mirefen:\nFailed to init allegro.", run.stdout + run.stderr)
            self.assertIn("Mirefen:\nFailed to init game.", run.stdout + run.stderr)
            with open(os.path.join(folder, "log.txt")) as log:
                lines = log.read().split("\n")
            self.assertEqual(lines[4:], ["Init game:", " initializing allegro", "  *** failed"]
                             + EXIT_WITHOUT_SAVING)


DEFAULT_SETTINGS = bytes([1, 0, 0, 0, 0xC8, 0, 0, 0, 0x64, 0, 0, 0, 0xF4, 0x01, 0, 0])
START_UP = HEADER + STEPS_TO_DATA + [
    "    something wrong with game data",
    "  *** failed, resetting to defaults",
    " entering gfx mode",
    " loading data",
    " setting up sounds",
]


class NormalRun(unittest.TestCase):
    """A whole run with the built archives: splashes, title, a screenshot, quit, thanks, exit."""

    def test_run_from_defaults_saves_the_default_settings(self):
        with Game() as game:
            game.start()
            game.wait_for_log(" init OK!")
            game.hold("space")      # passes both splash screens
            game.wait_for_log(" Switching state to TITLE")
            game.hold("F1")
            game.press("Escape")    # the marker jumps to QUIT
            game.press("Escape")    # and quits
            game.wait_for_log(" Switching state to QUIT")
            game.press("Escape")    # ends the thanks card early
            self.assertEqual(game.wait_exit(), 0)

            lines = game.log_lines()
            self.assertEqual(lines[:len(START_UP)], START_UP)
            creating = [l for l in lines if l.startswith("   createing sample")]
            self.assertEqual(creating, ["   createing sample %d" % i for i in range(14)])
            self.assertFalse([l for l in lines if "***" in l and "resetting" not in l])
            tail = lines[lines.index(" init OK!"):]
            self.assertEqual(tail, [
                " init OK!",
                "", " Switching state to GOTO_TITLE",
                "", " Switching state to TITLE",
                "    playing music at volume 100",
                "", " Switching state to QUIT",
                "", "Exit game:", " destroying bitmaps", " unloading graphics",
                " unloading sounds", " saving game data", " exiting allegro", ""])
            self.assertEqual(game.settings(), DEFAULT_SETTINGS)
            shots = game.screenshots()
            self.assertEqual([p.name for p in shots], ["mirefen_000.bmp"])
            width, height, _, bits = struct.unpack_from("<iiHH", shots[0].read_bytes(), 18)
            self.assertEqual((width, height, bits), (320, 240, 8))

    def test_stored_settings_are_used_and_kept(self):
        with Game(settings=SETTINGS) as game:    # full screen, effects 150, music 0, best 1234
            game.start()
            game.wait_for_log(" init OK!")
            game.hold("space")
            game.wait_for_log(" Switching state to TITLE")
            game.press("Escape")
            game.press("Escape")
            game.wait_for_log(" Switching state to QUIT")
            self.assertEqual(game.wait_exit(), 0)   # the card ends by itself after 5 s
            self.assertIn("    playing music at volume 0", game.log_lines())
            self.assertNotIn("    something wrong with game data", game.log_lines())
            self.assertEqual(game.settings(), SETTINGS)
