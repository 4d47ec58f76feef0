"""End-to-end: the game as a desktop program: its command line, the size of its window, resting
between ticks, and ways of ending it from outside (signals, the close button, Ctrl+Alt+End)."""

import os
import re
import signal
import struct
import subprocess
import tempfile
import unittest

from harness import Game

USAGE_START = "Usage: mirefen [OPTION]...\n"
SHUTDOWN = ["", "Exit game:", " destroying bitmaps", " unloading graphics", " unloading sounds",
            " saving game data", " exiting allegro", ""]


def run_binary(*args):
    """Runs the game with these arguments in an empty folder; returns the run and what the folder
    holds afterwards."""
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, HOME=folder)
        run = subprocess.run([os.environ["MIREFEN_BIN"], *args], cwd=folder, env=env,
                             capture_output=True, text=True, timeout=30)
        return run, sorted(os.listdir(folder))


class CommandLine(unittest.TestCase):
    """Help and version print and exit 0; misuse says what was wrong and exits 2, before any
    window opens or any file is written (start-up would begin by writing the log)."""

    def test_help_and_version(self):
        run, left = run_binary("--help")
        self.assertEqual(run.returncode, 0)
        self.assertTrue(run.stdout.startswith(USAGE_START), run.stdout)
        for told in ("--scale N|auto", "--fullscreen desktop|640x480", "--key ACTION=KEY",
                     "mirefen.cfg"):
            self.assertIn(told, run.stdout)
        self.assertEqual((run.stderr, left), ("", []))

        run, left = run_binary("--version")
        self.assertEqual((run.returncode, run.stdout, run.stderr, left), (0, "Mirefen 1.0\n", "", []))

    def test_misuse_exits_2_without_starting(self):
        cases = {
            ("--scale", "0"): "mirefen: --scale takes a whole number from 1 to 8, or auto, not '0'",
            ("--scale", "9"): "mirefen: --scale takes a whole number from 1 to 8, or auto, not '9'",
            ("--scale", "x"): "mirefen: --scale takes a whole number from 1 to 8, or auto, not 'x'",
            ("--scale",): "mirefen: --scale needs a value: a whole number from 1 to 8, or auto",
            ("--windowed",): "mirefen: unknown option '--windowed'",
            ("--rest=no",): "mirefen: --rest takes no value",
            ("--key", "left=SHIFT"): "mirefen: --key: no key is called 'SHIFT' (see --help)",
        }
        for args, line in cases.items():
            with self.subTest(args=args):
                run, left = run_binary(*args)
                self.assertEqual(run.returncode, 2)
                self.assertEqual(run.stdout, "")
                first, rest = run.stderr.split("\n", 1)
                self.assertEqual(first, line)
                self.assertTrue(rest.startswith(USAGE_START), rest)
                self.assertEqual(left, [])


class WindowSize(unittest.TestCase):
    """--scale sizes the window; auto picks the largest that fits the desktop; full screen and
    screenshots keep their sizes."""

    def window_of(self, *args, geometry="640x480x24", settings=None):
        with Game(geometry=geometry, settings=settings) as game:
            game.start(*args)
            game.wait_for_log(" init OK!")
            size = game.window_size()
            game.proc.send_signal(signal.SIGTERM)
            self.assertEqual(game.wait_exit(), 0)
            return size

    def test_scale_3_opens_960x720_and_shots_stay_320x240(self):
        with Game() as game:
            game.start_to_title("--scale", "3")
            self.assertEqual(game.window_size(), (960, 720))
            shot = game.screenshot().read_bytes()
            self.assertEqual(struct.unpack_from("<iiHH", shot, 18), (320, 240, 1, 8))
            game.proc.send_signal(signal.SIGTERM)
            self.assertEqual(game.wait_exit(), 0)

    def test_auto_scale_fits_the_desktop(self):
        for geometry, size in (("1920x1080x24", (1280, 960)), ("800x600x24", (640, 480))):
            with self.subTest(geometry):
                self.assertEqual(self.window_of("--scale", "auto", geometry=geometry), size)

    def test_full_screen_stays_640x480(self):
        """Full screen covers the desktop with a window of its own and puts the picture, at
        640x480, in the middle of it."""
        full_screen = struct.pack("<4i", 0, 200, 100, 500)
        with Game(geometry="1920x1080x24", settings=full_screen) as game:
            game.start("--scale", "4")
            game.wait_for_log(" init OK!")
            tree = subprocess.run(["xwininfo", "-root", "-tree"], env=game.env,
                                  capture_output=True, text=True, check=True).stdout
            sizes = re.findall(r"\)  (\d+x\d+)\+", tree)
            self.assertIn("640x480", sizes, tree)
            self.assertNotIn("1280x960", sizes, tree)
            game.proc.send_signal(signal.SIGTERM)
            self.assertEqual(game.wait_exit(), 0)


class PreferencesFile(unittest.TestCase):
    """In the build tree mirefen.cfg is read from the working folder: its choices are used, a bad
    line is logged and left out, and the game plays on; the settings file is not touched."""

    def test_the_file_chooses_and_a_bad_line_is_skipped(self):
        with Game() as game:
            (game.workdir / "mirefen.cfg").write_text(
                "[display]\nscale = 3\nrest = perhaps\n[keys]\nleft = A\n")
            game.start_to_title()
            self.assertEqual(game.window_size(), (960, 720))
            lines = game.log_lines()
            self.assertIn("Preferences read from mirefen.cfg", lines)
            self.assertIn('  *** mirefen.cfg line 3 skipped, display.rest takes yes or no, not '
                          '\'perhaps\': "rest = perhaps"', lines)
            game.play_from_title()
            game.proc.send_signal(signal.SIGTERM)
            self.assertEqual(game.wait_exit(), 0)
            self.assertEqual(len(game.settings()), 16)


class EndingFromOutside(unittest.TestCase):
    """Each way of ending the game from outside ends it in order, as QUIT does: the shutdown is
    logged, the settings and the high score are saved, and the exit code is 0."""

    # A settings file with four bytes too many: every save leaves exactly sixteen, so a file of
    # sixteen afterwards shows that the settings were saved.
    STORED = struct.pack("<4i", 1, 150, 50, 4321)

    def end_from_outside(self, end, in_game=True, options=()):
        with Game(settings=self.STORED + b"\x01\x02\x03\x04") as game:
            game.start_to_title(*options)
            if in_game:
                game.play_from_title()
            end(game)
            self.assertEqual(game.wait_exit(), 0)
            lines = game.log_lines()
            asked = lines.index("Asked to quit from outside.")
            self.assertEqual(lines[asked + 1:asked + 3], ["", " Switching state to QUIT"])
            self.assertEqual(lines[asked + 3:], SHUTDOWN)
            self.assertEqual(game.settings(), self.STORED)

    def test_each_way_ends_in_order_and_saves(self):
        ways = {
            "SIGTERM": lambda game: game.proc.send_signal(signal.SIGTERM),
            "SIGINT": lambda game: game.proc.send_signal(signal.SIGINT),
            "SIGHUP": lambda game: game.proc.send_signal(signal.SIGHUP),
            "close button": lambda game: game.close_window(),
            "Ctrl+Alt+End": lambda game: game.press_together("ctrl+alt+End"),
        }
        for name, end in ways.items():
            with self.subTest(name):
                self.end_from_outside(end)

    def test_on_the_title_too(self):
        self.end_from_outside(lambda game: game.close_window(), in_game=False)

    def test_with_pads_read_too(self):
        """The pads' library is kept from the signals: the game's own handlers still end it."""
        for name, sent in {"SIGTERM": signal.SIGTERM, "SIGINT": signal.SIGINT}.items():
            with self.subTest(name):
                self.end_from_outside(lambda game: game.proc.send_signal(sent),
                                      options=("--pad",))


class Resting(unittest.TestCase):
    """With --rest the game still hears every key: the title, a game with a pause, quitting."""

    def test_a_session_while_resting(self):
        with Game() as game:
            game.start_to_title("--rest")
            game.play_from_title()
            game.hold("Right", 0.3)
            game.pause_resume_and_quit()
            game.quit_from_title()
            game.press("Escape")
            self.assertEqual(game.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
