"""End-to-end: the real game binary starting up, failing to start, and shutting down."""

import os
import pathlib
import signal
import struct
import subprocess
import tempfile
import time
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

    def check_failure(self, said, **archives):
        with Game(settings=SETTINGS, **archives) as game:
            self.assertEqual(game.start().wait_exit(), 255)
            # The terminal names the file and what is wrong with it; the boxes keep their words.
            self.assertEqual(game.proc.stdout.read().decode(), "mirefen: %s\n" % said)
            lines = game.log_lines()
            self.assertEqual(lines[:5], HEADER)
            self.assertEqual(lines[5:11], STEPS_TO_DATA)
            self.assertEqual(lines[11:14], [" entering gfx mode", " loading data", "  *** failed"])
            self.assertEqual(lines[14:], EXIT_WITHOUT_SAVING)
            self.assertEqual(game.messages(), ["Mirefen:\nFailed to load data.\n",
                                               "Mirefen:\nFailed to init game.\n"])
            self.assertEqual(game.settings(), SETTINGS)

    def test_sound_archive_missing(self):
        self.check_failure("data/sfx.dat: No such file or directory", sfx=False)

    def test_graphics_archive_missing(self):
        self.check_failure("data/gfx.dat: No such file or directory", gfx=False)

    def test_damaged_archives(self):
        built = pathlib.Path(os.environ["MIREFEN_DATA"])
        gfx = (built / "gfx.dat").read_bytes()
        sfx = (built / "sfx.dat").read_bytes()
        flipped = bytearray(sfx)
        for offset in range(40, len(flipped), 997):
            flipped[offset] ^= 0x5A
        cases = {
            "graphics cut after its header": dict(gfx=gfx[:12]),
            "graphics cut in half": dict(gfx=gfx[:len(gfx) // 2]),
            "graphics short of its last byte": dict(gfx=gfx[:-1]),
            "sounds with changed bytes": dict(sfx=bytes(flipped)),
            "sounds that are not an archive": dict(sfx=b"RIFF" + bytes(200)),
            "empty graphics": dict(gfx=b""),
        }
        for name, archives in cases.items():
            with self.subTest(name):
                damaged = "sfx.dat" if "sfx" in archives else "gfx.dat"
                self.check_failure("data/%s: damaged, or not this game's archive" % damaged,
                                   **archives)

    def test_no_settings_file_is_not_created_by_a_failed_start(self):
        with Game(sfx=False) as game:
            game.start().wait_exit()
            lines = game.log_lines()
            self.assertEqual(lines[10:13], [" loading game config",
                                            "    something wrong with game data",
                                            "  *** failed, resetting to defaults"])
            self.assertIsNone(game.settings())


class NoDisplay(unittest.TestCase):
    """Without any display the library cannot start: said plainly, then the normal shutdown."""

    def test_failed_library_start_is_reported_and_shut_down(self):
        with tempfile.TemporaryDirectory() as folder:
            env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
            env["HOME"] = folder
            run = subprocess.run([os.environ["MIREFEN_BIN"]], cwd=folder, env=env,
                                 capture_output=True, text=True, timeout=60)
            self.assertEqual(run.returncode, 255)
            # Said plainly first, then each message on lines of its own, all on the error stream.
            self.assertEqual(run.stdout, "")
            self.assertEqual(run.stderr,
                             "mirefen: no display to open a window on: DISPLAY is not set\n"
                             "Mirefen:\nFailed to init allegro.\nMirefen:\nFailed to init game.\n")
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
            game.start_to_title()
            game.screenshot()
            game.quit_from_title()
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
            shot = shots[0].read_bytes()
            width, height, _, bits = struct.unpack_from("<iiHH", shot, 18)
            self.assertEqual((width, height, bits), (320, 240, 8))
            # The palette in effect on the title is the game palette as start-up derived it:
            # black at 0, and 160..223 the colours 0..63 at half brightness.
            palette = [tuple(b >> 2 for b in shot[54 + 4 * i:57 + 4 * i]) for i in range(256)]
            self.assertEqual(palette[0], (0, 0, 0))
            self.assertEqual(palette[160:224], [tuple(c // 2 for c in palette[i])
                                                for i in range(64)])
            self.assertNotEqual(palette[1:64], palette[161:224])

    def test_stored_settings_are_used_and_kept(self):
        with Game(settings=SETTINGS) as game:    # full screen, effects 150, music 0, best 1234
            game.start_to_title()
            game.quit_from_title()
            self.assertEqual(game.wait_exit(), 0)   # the card ends by itself after 5 s
            self.assertIn("    playing music at volume 0", game.log_lines())
            self.assertNotIn("    something wrong with game data", game.log_lines())
            self.assertEqual(game.settings(), SETTINGS)


def signals_held(pid):
    """True once the program holds back SIGHUP, SIGINT and SIGTERM: its first lines have run."""
    try:
        status = pathlib.Path("/proc/%d/status" % pid).read_text()
    except OSError:
        return False
    for line in status.splitlines():
        if line.startswith("SigBlk:"):
            held = int(line.split()[1], 16)
            return held & 0x4003 == 0x4003
    return False


class SignalDuringStartUp(unittest.TestCase):
    """SIGTERM at any moment of start-up ends the game in order with exit code 0. The settings are
    saved only by a start-up that reached the splash screens; before that the file stays as it
    was (here a short one, which a save would make 16 bytes long)."""

    SHORT_SETTINGS = struct.pack("<3i", 1, 150, 0)

    def wait_until(self, game, moment):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and game.proc.poll() is None:
            if moment(game):
                return
            time.sleep(0.001)
        self.fail("the moment never came; log:\n" + game.log())

    def test_sigterm_at_each_moment(self):
        moments = {
            "the first lines of the program": lambda game: signals_held(game.proc.pid),
            "the library starting": lambda game: " initializing allegro" in game.log_lines(),
            "the display opening": lambda game: " entering gfx mode" in game.log_lines(),
            "the sounds decoding": lambda game: " setting up sounds" in game.log_lines(),
            "the first splash": lambda game: " init OK!" in game.log_lines(),
        }
        for name, moment in moments.items():
            with self.subTest(name), Game(settings=self.SHORT_SETTINGS) as game:
                game.start()
                self.wait_until(game, moment)
                game.proc.send_signal(signal.SIGTERM)
                self.assertEqual(game.wait_exit(), 0, game.log())
                lines = game.log_lines()
                self.assertEqual(lines[-2:], [" exiting allegro", ""])
                self.assertIn("Asked to quit from outside.", lines)
                if " init OK!" in lines:
                    self.assertIn(" saving game data", lines)
                    self.assertEqual(game.settings(), struct.pack("<4i", 1, 150, 0, 0))
                else:
                    self.assertNotIn(" saving game data", lines)
                    self.assertEqual(game.settings(), self.SHORT_SETTINGS)


class KeyHeldThroughTheSplashes(unittest.TestCase):
    """A player holds ESC or SPACE for 1.5 s to skip the splashes, long enough for the desktop's
    key repeat: the title comes and stays, with no quit and no game started."""

    def test_held_escape_or_space_skips_to_the_title_and_nothing_more(self):
        for key in ("Escape", "space"):
            with self.subTest(key), Game() as game:
                game.start()
                game.wait_for_log(" setting up sounds")  # the first splash is up
                game.hold(key, 1.5)
                game.wait_for_log(" Switching state to TITLE")
                time.sleep(3)
                self.assertIsNone(game.proc.poll(), "the game ended")
                lines = game.log_lines()
                self.assertNotIn(" Switching state to QUIT", lines)
                self.assertNotIn(" Switching state to PLAY", lines)
                game.until_logged(" Switching state to PLAY", "space")  # a fresh press acts


class DamagedSounds(unittest.TestCase):
    """A sound archive whose every object is damaged: each slot stays silent, the game runs."""

    def test_game_starts_and_runs_silent(self):
        with tempfile.TemporaryDirectory() as folder:
            archive = pathlib.Path(folder) / "sfx.dat"
            names = []
            for i in range(14):
                junk = pathlib.Path(folder) / ("junk%02d.ogg" % i)
                junk.write_bytes(b"OggS" + bytes([i]) * (50 + i))
                names.append(str(junk))
            subprocess.run(["dat", "-a", "-t", "DATA", "-c2", "-n0", "-007",
                            os.environ["MIREFEN_ARCHIVE_PASSWORD"], str(archive)] + names,
                           check=True, capture_output=True)
            with Game(sfx=archive.read_bytes()) as game:
                game.start_to_title()
                game.quit_from_title()
                game.press("Escape")
                self.assertEqual(game.wait_exit(), 0)
                failed = [l for l in game.log_lines() if l.startswith("   *** sound")]
                self.assertEqual(failed, ["   *** sound %d: failed to create ogg from buffer" % i
                                          for i in range(14)])
                self.assertNotIn("    playing music at volume 100", game.log_lines())


if __name__ == "__main__":
    unittest.main()
