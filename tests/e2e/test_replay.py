"""End-to-end: replays in the real binary. A game recorded with --record and ended by SIGTERM in
the middle of play is kept whole and checks without a display (and without a sound card); watching
one changes nothing; files that cannot be replays are refused with one line and exit 2, leaving
nothing behind; a GIF is written without a display."""

import os
import pathlib
import shutil
import signal
import subprocess
import tempfile
import unittest

from harness import Game

GOLDEN = pathlib.Path(__file__).resolve().parents[1] / "data" / "replays"
SETTINGS = bytes.fromhex("01000000" "96000000" "32000000" "d2040000")  # volumes 150, 50; 1234


def without_display(env):
    env = dict(env)
    env.pop("DISPLAY", None)
    return env


class Folder:
    """A scratch working folder with the built archives in data/, as the build tree has them."""

    def __init__(self):
        self.path = pathlib.Path(tempfile.mkdtemp(prefix="mirefen-replay-"))
        data = self.path / "data"
        data.mkdir()
        for name in ("gfx.dat", "sfx.dat"):
            (data / name).symlink_to(pathlib.Path(os.environ["MIREFEN_DATA"]) / name)

    def listing(self):
        return sorted(str(p.relative_to(self.path)) for p in self.path.rglob("*"))

    def run(self, *args):
        return subprocess.run([os.environ["MIREFEN_BIN"], *args], cwd=self.path,
                              env=without_display(os.environ), capture_output=True, text=True,
                              timeout=120)

    def close(self):
        shutil.rmtree(self.path, ignore_errors=True)


class Recording(unittest.TestCase):

    def test_a_game_ended_from_outside_is_kept_whole_and_checks(self):
        with Game(settings=SETTINGS) as game:
            game.start_to_title("--record")
            game.play_from_title()
            game.hold("Right", 0.4)
            game.until_logged("    game paused", "Escape")
            game.until_logged("    game resumed", "a")
            game.hold("Down", 0.4)
            game.proc.send_signal(signal.SIGTERM)
            self.assertEqual(game.wait_exit(), 0)
            log = game.log()
            self.assertIn("    replay kept: replays/last.mfr", log)
            replays = sorted(p.name for p in (game.workdir / "replays").iterdir())
            self.assertEqual(replays, ["best.mfr", "last.mfr"], "nothing half-written is left")

            # Played back without a display, and so without the sound card it was played with.
            checked = subprocess.run([game.binary, "--replay", "last", "--check"],
                                     cwd=game.workdir, env=without_display(game.env),
                                     capture_output=True, text=True, timeout=120)
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
            self.assertRegex(checked.stdout,
                             r"^replays/last\.mfr: \d+ ticks \([\d.]+ s\), score \d+: "
                             r"every checkpoint matched \(\d+\)\n$")
            self.assertEqual(checked.stderr, "")

    def test_without_record_nothing_is_kept(self):
        with Game() as game:
            game.start_to_title()
            game.play_from_title()
            game.until_logged("    game paused", "Escape")
            game.until_logged("    game quit from pause", "Escape")
            game.proc.send_signal(signal.SIGTERM)
            self.assertEqual(game.wait_exit(), 0)
            self.assertFalse((game.workdir / "replays").exists())


class Watching(unittest.TestCase):

    def test_watching_plays_to_the_end_and_changes_nothing(self):
        with Game(settings=SETTINGS) as game:
            replays = game.workdir / "replays"
            replays.mkdir()
            shutil.copyfile(GOLDEN / "short_death.mfr", replays / "best.mfr")
            before = sorted(p.name for p in game.workdir.rglob("*"))
            game.start("--replay", "best")
            game.wait_for_log(" Switching state to PLAY")
            game.focus()
            game._xdotool("keydown", "Right")  # four times as fast: 12 s in about 3
            try:
                self.assertEqual(game.wait_exit(timeout=60), 0)
            finally:
                game._xdotool("keyup", "Right")
            log = game.log()
            self.assertIn("Watching replays/best.mfr", log)
            self.assertIn("    player left game over screen", log)
            self.assertNotIn("saving game data", log)
            self.assertEqual(game.settings(), SETTINGS)
            after = sorted(p.name for p in game.workdir.rglob("*"))
            self.assertEqual([p for p in after if p not in before], ["log.txt"])

    def test_escape_ends_watching(self):
        with Game(settings=SETTINGS) as game:
            game.start("--replay", str(GOLDEN / "long_game.mfr"))
            game.wait_for_log(" Switching state to PLAY")
            game.press("Escape")
            self.assertEqual(game.wait_exit(timeout=30), 0)
            self.assertEqual(game.settings(), SETTINGS)
            self.assertFalse((game.workdir / "replays").exists())


class BadReplays(unittest.TestCase):
    """Each: one line on stderr naming the file and what is wrong, exit 2, nothing written."""

    def setUp(self):
        self.folder = Folder()
        good = (GOLDEN / "short_death.mfr").read_bytes()
        other_version = bytearray(good)
        other_version[7:10] = b"0.9"
        files = {
            "cut.mfr": good[:len(good) // 2],
            "damaged.mfr": good[:40] + bytes([good[40] ^ 1]) + good[41:],
            "other_version.mfr": bytes(other_version),
            "text.mfr": b"not a replay at all\n",
        }
        self.cases = [
            ("cut.mfr", "mirefen: cut.mfr: cut short"),
            ("damaged.mfr", "mirefen: damaged.mfr: damaged: its check does not match"),
            ("other_version.mfr",
             "mirefen: other_version.mfr: recorded by Mirefen 0.9, and this is Mirefen 1.0"),
            ("text.mfr", "mirefen: text.mfr: not a replay of Mirefen"),
            ("huge.mfr", "mirefen: huge.mfr: too large for a replay (20971520 bytes)"),
            ("folder.mfr", "mirefen: folder.mfr: a folder, not a replay"),
            ("missing.mfr", "mirefen: missing.mfr: no such file"),
            ("best", "mirefen: replays/best.mfr: no such file"),
        ]
        for name, data in files.items():
            (self.folder.path / name).write_bytes(data)
        with open(self.folder.path / "huge.mfr", "wb") as huge:
            huge.truncate(20 << 20)
        (self.folder.path / "folder.mfr").mkdir()

    def tearDown(self):
        self.folder.close()

    def test_each_is_refused_in_one_line(self):
        before = self.folder.listing()
        for name, line in self.cases:
            for extra in (["--check"], ["--gif", "out.gif"]):
                with self.subTest(name=name, mode=extra[0]):
                    result = self.folder.run("--replay", name, *extra)
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(result.stderr, line + "\n")
                    self.assertEqual(result.stdout, "")
                    self.assertEqual(self.folder.listing(), before)

    def test_watching_one_is_refused_too(self):
        result = self.folder.run("--replay", "cut.mfr")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr, "mirefen: cut.mfr: cut short\n")


class WithoutDisplay(unittest.TestCase):

    def setUp(self):
        self.folder = Folder()

    def tearDown(self):
        self.folder.close()

    def test_a_gif_is_written_and_nothing_else(self):
        before = self.folder.listing()
        result = self.folder.run("--replay", str(GOLDEN / "short_death.mfr"), "--gif", "a.gif",
                                 "--from", "1", "--to", "2.5")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout + result.stderr, "")
        gif = (self.folder.path / "a.gif").read_bytes()
        self.assertEqual(gif[:6], b"GIF89a")
        self.assertEqual(int.from_bytes(gif[6:8], "little"), 320)
        self.assertEqual(self.folder.listing(), sorted(before + ["a.gif"]))

    def test_a_game_that_parts_exits_1_and_says_where(self):
        # The effects of the recording made silent: fewer numbers are drawn from the start.
        data = bytearray((GOLDEN / "short_death.mfr").read_bytes())
        data[22:26] = (0).to_bytes(4, "little")
        check = 2166136261
        for byte in data[:-4]:
            check = ((check ^ byte) * 16777619) & 0xFFFFFFFF
        data[-4:] = check.to_bytes(4, "little")
        (self.folder.path / "silenced.mfr").write_bytes(data)
        result = self.folder.run("--replay", "silenced.mfr", "--check")
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stdout, r"^silenced\.mfr: 585 ticks \(11\.7 s\), score 100: "
                                        r"parts from the recording at tick \d+, where .*drawn")


if __name__ == "__main__":
    unittest.main()
