"""The Windows build under Wine: the session that play.sh plays, compared with the Linux build's;
the window; where the files go; ending from outside; the golden replays."""

import os
import pathlib
import struct
import subprocess
import tempfile
import time
import unittest

from demo_session import play_session
from harness import Game
from x_screen import root_image
from wine import NO_SOUND_CARD, WineGame, app_data, run_wine, windows_path

REPLAYS = pathlib.Path(__file__).resolve().parents[1] / "data" / "replays"
FILES_KEPT = "Files kept in "
# The Windows game is the installed one: its defaults, given to the Linux build tree's game.
INSTALLED_DEFAULTS = ["--scale", "auto", "--fullscreen", "desktop", "--rest", "--danger-cue",
                      "--volume-gauge", "bars", "--pad-help", "--pad", "--record"]


def comparable(lines):
    """The log without the line that names the folder of the player's files: the Windows game is
    always the installed one, and names its folder; the Linux build tree's names none."""
    return [line for line in lines if not line.startswith(FILES_KEPT)]


class Session(unittest.TestCase):
    """The automatic session: the title, a game walked, screenshots, pause, quit; the same keys
    to the Linux build, on a machine without a sound card for both."""

    def test_plays_like_the_linux_build(self):
        with WineGame() as game:
            self.assertEqual(play_session(game), 0, game.log())
            windows_log = game.log_lines()
            windows_settings = game.settings()
            shots = game.screenshots()
            left_beside = sorted(p.name for p in game.workdir.iterdir())
        with Game() as linux:
            (pathlib.Path(linux.env["HOME"]) / ".asoundrc").write_text(NO_SOUND_CARD)
            self.assertEqual(play_session(linux, *INSTALLED_DEFAULTS), 0, linux.log())
            linux_log = linux.log_lines()
            linux_settings = linux.settings()

        self.assertIn(" init OK!", windows_log)
        self.assertIn(" Switching state to TITLE", windows_log)
        self.assertEqual(len(shots), 2)
        self.assertEqual(windows_log.count(" saving game data"), 1)
        self.assertEqual(windows_log[windows_log.index(" installing sound") + 1], "  *** failed")
        self.assertEqual(left_beside, ["data", "mirefen.exe"])
        self.assertEqual(len(windows_settings), 16)
        self.assertEqual(windows_settings, linux_settings)
        self.assertEqual(comparable(windows_log), comparable(linux_log))


class Window(unittest.TestCase):
    """The window's client area is the picture at its scale: --scale 2 gives 640x480; without it
    the installed game's default fits the largest scale into the desktop's work area."""

    def test_client_area(self):
        for args, size in [(["--scale", "2"], (640, 480)), ([], (960, 720))]:
            with self.subTest(args=args), WineGame(geometry="1280x1024x24") as game:
                game.start(*args)
                game.wait_for_log(" init OK!")
                self.assertEqual(game.window_size(), size)
                game.close_window()
                self.assertEqual(game.wait_exit(), 0)


FULL_SCREEN = struct.pack("<4i", 0, 200, 100, 500)  # a player who chose full screen
DESKTOP_ENTERED = "  desktop full screen on the monitor at %dx%d+%d+%d, the picture x%d"


def wait_until(condition, what, timeout=10):
    """Until condition() holds; a window that is not there yet (a new mode) is waited for too."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            if condition():
                return
        except AssertionError:
            pass
        if time.monotonic() > deadline:
            raise AssertionError("%s within %d s" % (what, timeout))
        time.sleep(0.05)


class DesktopFullScreen(unittest.TestCase):
    """The desktop full screen: the window made a borderless popup over the whole monitor (larger
    than a framed window may be), the picture at x4 in its middle on black; closed, the game saves
    the choice."""

    def test_covers_the_monitor(self):
        with WineGame(geometry="1920x1080x24", settings=FULL_SCREEN) as game:
            game.start_to_title()
            self.assertIn(DESKTOP_ENTERED % (1920, 1080, 0, 0, 4), game.log_lines())
            wait_until(lambda: game.window_place() == (0, 0, 1920, 1080, 0),
                       "the window over the monitor")
            seen = []

            # The picture lit in the middle, 1280x960 from (320, 60), and black bars around it.
            def picture_in_the_middle():
                seen.append(root_image(game.display.name, 1920, 1080).lit_box())
                box = seen[-1]
                return box and 320 <= box[0] and box[2] <= 1600 and 60 <= box[1] and \
                    box[3] <= 1020

            try:
                wait_until(picture_in_the_middle, "the picture at x4 in the middle")
            except AssertionError as failure:
                raise AssertionError("%s; lit last: %s" % (failure, seen[-1])) from None
            game.close_window()
            self.assertEqual(game.wait_exit(), 0)
            self.assertEqual(game.settings(), FULL_SCREEN)


class Files(unittest.TestCase):
    """The .exe's folder is never written in (it may be read-only, as under Program Files): the
    log, the settings and screenshots go to %APPDATA%\\Mirefen. With portable.txt they all stay
    beside the .exe, and %APPDATA% is not touched."""

    def run_game(self, game):
        game.start_to_title()
        game.screenshot()
        game.close_window()
        self.assertEqual(game.wait_exit(), 0)

    def test_read_only_folder_keeps_files_in_app_data(self):
        with WineGame() as game:
            game.workdir.chmod(0o555)  # root writes there anyway: what is left shows the choice
            try:
                self.run_game(game)
                beside = sorted(p.name for p in game.workdir.iterdir())
            finally:
                game.workdir.chmod(0o755)
            kept = sorted(p.name for p in (app_data() / "Mirefen").iterdir())
            log = game.log_lines()
        self.assertEqual(beside, ["data", "mirefen.exe"])
        self.assertEqual(kept, ["fh.dat", "log.txt", "mirefen_000.bmp"])
        self.assertIn(FILES_KEPT + "C:\\users\\%s\\AppData\\Roaming\\Mirefen"
                      % app_data().parent.parent.name, log)

    def test_portable_keeps_everything_beside_the_exe(self):
        with WineGame(portable=True) as game:
            self.run_game(game)
            beside = sorted(p.name for p in game.workdir.iterdir())
            log = game.log_lines()
        self.assertEqual(beside, ["data", "fh.dat", "log.txt", "mirefen.exe", "mirefen_000.bmp",
                                  "portable.txt"])
        self.assertFalse((app_data() / "Mirefen").exists())
        self.assertTrue(any(line.startswith(FILES_KEPT + "Z:\\") for line in log), log)

    def test_a_folder_named_outside_ascii(self):
        # The user's name is in both of the game's folders on Windows, the installed one and
        # %APPDATA%: under one outside the code page the archives are read and the files kept.
        with tempfile.TemporaryDirectory() as top, \
                WineGame(portable=True, workdir=pathlib.Path(top) / "Mirefén 日本") as game:
            self.run_game(game)
            beside = sorted(p.name for p in game.workdir.iterdir())
        self.assertEqual(beside, ["data", "fh.dat", "log.txt", "mirefen.exe", "mirefen_000.bmp",
                                  "portable.txt"])


class Ending(unittest.TestCase):
    """Asked to go from outside, the game ends in order and saves, as SIGTERM does on Linux: the
    close button (WM_CLOSE, as Alt+F4 sends it); the end of the session (wineboot --end-session
    sends WM_QUERYENDSESSION and WM_ENDSESSION)."""

    def test_asked_from_outside(self):
        def end_session(game):
            subprocess.run(["wineboot", "--end-session"], env=game.env, timeout=60)

        # Windows ends a program whose session ends as soon as it has answered: only what it
        # saved before its answer is kept, and its exit code is the system's.
        ways = {"close button": (lambda game: game.close_window(), 0),
                "end of the session": (end_session, None)}
        for way, (ask, code) in ways.items():
            with self.subTest(way), WineGame() as game:
                game.start_to_title()
                ask(game)
                exit_code = game.wait_exit()
                if code is not None:
                    self.assertEqual(exit_code, code, game.log())
                log = game.log_lines()
                self.assertIn("Asked to quit from outside.", log)
                self.assertIn(" saving game data", log)
                self.assertEqual(len(game.settings()), 16)


class GoldenReplays(unittest.TestCase):
    """The golden replays check under Wine as they do on Linux: Windows' rand() is not glibc's,
    so this shows that the game draws the same numbers and plays the same game."""

    def test_check(self):
        exe = pathlib.Path(os.environ["MIREFEN_WINDOWS_BUILD"]) / "mirefen.exe"
        replays = sorted(REPLAYS.glob("*.mfr"))
        self.assertTrue(replays)
        for replay in replays:
            with self.subTest(replay.name):
                done = run_wine([exe, "--replay", windows_path(replay), "--check"],
                                capture_output=True, text=True, timeout=120)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)


if __name__ == "__main__":
    unittest.main()
