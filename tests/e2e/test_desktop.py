"""End-to-end: the game as a desktop program: its command line, the size of its window, resting
between ticks, and ways of ending it from outside (signals, the close button, Ctrl+Alt+End)."""

import os
import re
import signal
import struct
import subprocess
import tempfile
import time
import unittest

from harness import Game
from x_screen import root_image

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


FULL_SCREEN = struct.pack("<4i", 0, 200, 100, 500)  # a player who chose full screen
DESKTOP_ENTERED = "  desktop full screen on the monitor at %dx%d+%d+%d, the picture x%d"


def wait_until(condition, what, timeout=10):
    """Calls condition until it gives something true, and returns that; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            break
        time.sleep(0.05)
    if not value:
        raise AssertionError("%s within %d s" % (what, timeout))
    return value


def bmp_picture(path):
    """The 8-bit pixels of a bottom-up BMP as rows from the top, and its palette as RGB bytes."""
    data = path.read_bytes()
    offset, = struct.unpack_from("<I", data, 10)
    header, width, height = struct.unpack_from("<Iii", data, 14)
    palette = [bytes((data[i + 2], data[i + 1], data[i]))
               for i in range(14 + header, offset, 4)]
    stride = (width + 3) & ~3
    rows = [data[offset + y * stride:offset + y * stride + width] for y in range(height)]
    return rows[::-1], palette


class DesktopFullScreen(unittest.TestCase):
    """--fullscreen desktop: a borderless window exactly over the game's monitor, the picture at the
    largest whole scale in its middle on black, with a window manager or without one, on one of
    two monitors; leaving it gives the window back at its scale."""

    def assert_covers(self, game, monitor):
        """The game's window and any frame around it lie exactly over the monitor, borderless."""
        place = tuple(monitor) + (0,)
        wait_until(lambda: game.window_place() == place and
                   game.window_place(game.outer_window()) == place,
                   "the window and its frame at %s" % (place,))

    def toggle_display(self, game, rows_down=0):
        """SPACE on the options page's display row, after moving down to it."""
        for _ in range(rows_down):
            game.press("Down")
            time.sleep(0.1)
        game.press("space")

    def go_to_display_row(self, game):
        """From the title's first row: OPTIONS, then the display row (the third)."""
        game.wait_for_log("    playing music at volume 100")  # the key buffer is emptied before
        self.toggle_display(game, rows_down=1)
        for _ in range(2):
            time.sleep(0.1)
            game.press("Down")

    def assert_shows_the_shot(self, image, shot, scale, left, top):
        """The screen is the 320x240 shot at this scale, pixel for pixel, at (left, top), and
        black everywhere else."""
        rows, palette = bmp_picture(shot)
        black = bytes(3 * image.width)
        right = image.width - left - 320 * scale
        for y in range(image.height):
            inside = top <= y < top + 240 * scale
            expected = black
            if inside:
                picture = b"".join(palette[i] * scale for i in rows[(y - top) // scale])
                expected = bytes(3 * left) + picture + bytes(3 * right)
            got = image.row(y)
            if got != expected:
                x = next(i for i in range(len(got)) if got[i] != expected[i]) // 3
                self.fail("screen pixel %d,%d is %s, not %s" % (
                    x, y, tuple(got[3 * x:3 * x + 3]), tuple(expected[3 * x:3 * x + 3])))

    def test_covers_the_monitor_with_the_picture_x4_with_and_without_a_window_manager(self):
        for window_manager in (True, False):
            with self.subTest(window_manager=window_manager), \
                 Game(geometry="1920x1080x24", settings=FULL_SCREEN,
                      window_manager=window_manager) as game:
                game.start_to_title("--fullscreen", "desktop")
                self.assertIn(DESKTOP_ENTERED % (1920, 1080, 0, 0, 4), game.log_lines())
                self.assert_covers(game, (0, 0, 1920, 1080))
                if window_manager:
                    self.assertIn("_NET_WM_STATE_FULLSCREEN", game.window_state())
                # The marker moves: what changed is put on the screen alone.
                game.wait_for_log("    playing music at volume 100")
                game.press("Down")
                screen = []
                shot = game.screenshot(
                    while_held=lambda: screen.append(root_image(game.display.name, 1920, 1080)))
                self.assert_shows_the_shot(screen[0], shot, 4, 320, 60)
                game.proc.send_signal(signal.SIGTERM)
                self.assertEqual(game.wait_exit(), 0)
                self.assertEqual(game.settings(), FULL_SCREEN)

    def test_switching_gives_the_window_back_at_its_scale_and_saves_the_setting(self):
        with Game(geometry="1920x1080x24", window_manager=True) as game:
            game.start_to_title("--fullscreen", "desktop", "--scale", "3")
            self.assertEqual(game.window_size(), (960, 720))
            self.go_to_display_row(game)
            for _ in range(2):
                self.toggle_display(game)
                self.assert_covers(game, (0, 0, 1920, 1080))
                self.toggle_display(game)
                wait_until(lambda: game.window_size() == (960, 720), "a window at 3x again")
                self.assertNotIn("_NET_WM_STATE_FULLSCREEN", game.window_state())
            self.toggle_display(game)
            self.assert_covers(game, (0, 0, 1920, 1080))
            game.proc.send_signal(signal.SIGTERM)
            self.assertEqual(game.wait_exit(), 0)
            self.assertEqual(struct.unpack_from("<i", game.settings()), (0,))

    def test_on_two_monitors_the_picture_keeps_to_the_games(self):
        """Full screen at start comes on the primary monitor (the right one here); from a window
        moved onto the left monitor, on that one, and it has the keyboard there with the pointer
        on the other monitor. With a window manager and without."""
        right, left = (1920, 0, 1920, 1080), (0, 0, 1920, 1080)

        def picture_inside(game, monitor):
            x, y, width, height = monitor
            box = wait_until(lambda: root_image(game.display.name, 3840, 1080).lit_box(),
                             "a picture on the screen")
            self.assertTrue(x <= box[0] and box[2] <= x + width and
                            y <= box[1] and box[3] <= y + height, (box, monitor))

        for window_manager in (True, False):
            with self.subTest(window_manager=window_manager), \
                 Game(geometry="3840x1080x24", monitors=[right, left], settings=FULL_SCREEN,
                      window_manager=window_manager) as game:
                game.start_to_title("--fullscreen", "desktop")
                self.assert_covers(game, right)
                picture_inside(game, right)

                self.go_to_display_row(game)
                self.toggle_display(game)
                wait_until(lambda: game.window_size() == (640, 480), "a window")
                game._xdotool("windowmove", str(game.window()), "300", "200")
                wait_until(lambda: game.window_place()[0] < 1920, "the window on the left")
                self.toggle_display(game)
                game.wait_for_log(DESKTOP_ENTERED % (1920, 1080, 0, 0, 4))
                self.assert_covers(game, left)
                picture_inside(game, left)
                game._xdotool("mousemove", "2500", "500")
                for key in ("Down", "space"):  # BACK to the main page, where ESC quits
                    game._xdotool("key", key)
                    time.sleep(0.1)
                game.until_logged(" Switching state to QUIT", "Escape", focus=False)
                self.assertEqual(game.wait_exit(), 0)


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
