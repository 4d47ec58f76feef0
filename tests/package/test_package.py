"""test_package.py -- the Debian package as a player gets it: built by scripts/package.sh, linted
(lintian, the desktop entry, the AppStream metainfo), unpacked with dpkg-deb into a scratch root
and played from another folder, with a private HOME and XDG_DATA_HOME. A missing tool fails."""

import os
import pathlib
import re
import shutil
import stat
import struct
import subprocess
import tempfile
import unittest

from demo_session import play_session
from harness import Game

REPO = pathlib.Path(__file__).resolve().parents[2]
ICON_SIZES = (16, 32, 48, 64, 128, 256)
SEEDED_HIGH_SCORE = 4321


def run(tool, *args, timeout=300):
    """Runs one of the packaging tools; one that is not installed fails the test."""
    if shutil.which(tool) is None:
        raise AssertionError("%s is missing: scripts/setup.sh test installs it" % tool)
    return subprocess.run([tool, *map(str, args)], capture_output=True, text=True,
                          timeout=timeout)


def snapshot(folder):
    """Every path under the folder, with its size and time of change."""
    return {str(p.relative_to(folder)): (p.lstat().st_size, p.lstat().st_mtime_ns)
            for p in folder.rglob("*")}


def png_size(path):
    width, height = struct.unpack(">II", path.read_bytes()[16:24])  # from the IHDR chunk
    return width, height


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        build = os.environ["MIREFEN_PACKAGE_BUILD"]
        made = subprocess.run([str(REPO / "scripts" / "package.sh"), build], capture_output=True,
                              text=True, timeout=1500)
        if made.returncode != 0:
            raise AssertionError("scripts/package.sh failed:\n%s\n%s"
                                 % (made.stdout[-4000:], made.stderr[-4000:]))
        cls.deb = pathlib.Path(made.stdout.strip().splitlines()[-1])
        cls.scratch = pathlib.Path(tempfile.mkdtemp(prefix="mirefen-package-"))
        cls.root = cls.scratch / "root"
        unpacked = run("dpkg-deb", "-x", cls.deb, cls.root)
        if unpacked.returncode != 0:
            raise AssertionError("dpkg-deb -x failed: " + unpacked.stderr)
        entries = list((cls.root / "usr/share/applications").glob("*.desktop"))
        if len(entries) != 1:
            raise AssertionError("not one desktop entry: %s" % entries)
        cls.desktop = entries[0]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def desktop_entry(self):
        lines = self.desktop.read_text().splitlines()
        return dict(line.split("=", 1) for line in lines if "=" in line)

    def test_lintian_finds_no_error_and_only_the_warnings_the_readme_explains(self):
        result = run("lintian", "--display-info", self.deb)
        tags = re.findall(r"^([EWI]): mirefen(?: \w+)?: (\S+)", result.stdout, re.M)
        self.assertEqual([t for kind, t in tags if kind == "E"], [], result.stdout)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        readme = (REPO / "README.md").read_text()
        unexplained = [t for kind, t in tags if kind == "W" and t not in readme]
        self.assertEqual(unexplained, [], "warnings the README does not explain:\n" + result.stdout)
        # Debian's hardening: lintian tells of every flag missing, at any level
        self.assertEqual([t for _, t in tags if t.startswith("hardening-")], [], result.stdout)

    def test_desktop_entry_and_metainfo_validate(self):
        desktop = run("desktop-file-validate", self.desktop)
        self.assertEqual((desktop.returncode, desktop.stdout + desktop.stderr), (0, ""))
        metainfo = list((self.root / "usr/share/metainfo").glob("*.metainfo.xml"))
        self.assertEqual(len(metainfo), 1, metainfo)
        appstream = run("appstreamcli", "validate", "--no-net", metainfo[0])
        self.assertEqual(appstream.returncode, 0, appstream.stdout + appstream.stderr)
        self.assertIn("<launchable type=\"desktop-id\">%s</launchable>" % self.desktop.name,
                      metainfo[0].read_text())

    def test_package_holds_the_game_where_debian_games_go(self):
        self.assertTrue(os.access(self.root / "usr/games/mirefen", os.X_OK))
        for archive in ("gfx.dat", "sfx.dat"):
            self.assertTrue((self.root / "usr/share/games/mirefen" / archive).is_file(), archive)
        icon = self.desktop_entry()["Icon"]
        for size in ICON_SIZES:
            with self.subTest(icon_size=size):
                path = self.root / ("usr/share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, icon))
                self.assertEqual(png_size(path), (size, size))
        for path in ("usr/share/man/man6/mirefen.6.gz", "usr/share/doc/mirefen/copyright"):
            self.assertTrue((self.root / path).is_file(), path)
        # Read from the program by dpkg-shlibdeps: a package without them would install broken.
        depends = run("dpkg-deb", "--field", self.deb, "Depends").stdout
        for library in ("liballegro4.4", "libvorbisfile3", "libc6"):
            self.assertIn(library, depends)

    def test_unpacked_game_keeps_its_files_in_the_per_user_folder(self):
        command = self.desktop_entry()["Exec"].split()
        self.assertEqual(command[0], "mirefen")  # on the PATH, from /usr/games
        program = self.root / "usr/games/mirefen"
        start = self.scratch / "start"
        start.mkdir()
        data_home = self.scratch / "data-home"
        user_folder = data_home / "mirefen"
        root_before = snapshot(self.root)

        def play(settings=None):
            """One automatic session as the menu entry starts it; returns what it left."""
            with Game(gfx=None, sfx=None, settings=settings, workdir=start, binary=program,
                      user_folder=user_folder) as game:
                game.env["XDG_DATA_HOME"] = str(data_home)
                home = pathlib.Path(game.env["HOME"])
                home_before = snapshot(home)
                self.assertEqual(play_session(game, *command[1:]), 0, game.log())
                self.assertEqual(game.log().count(str(user_folder)), 1, game.log())
                self.assertEqual(snapshot(home), home_before, "written into HOME")
                self.assertEqual(list(start.iterdir()), [], "written into the starting folder")
                self.assertEqual(snapshot(self.root), root_before, "written into the package")
                return game.settings(), [shot.name for shot in game.screenshots()]

        settings, shots = play()
        self.assertEqual(stat.S_IMODE(user_folder.stat().st_mode), 0o700)
        self.assertEqual(len(settings or b""), 16)
        self.assertEqual(shots, ["mirefen_000.bmp", "mirefen_001.bmp"])
        self.assertTrue((user_folder / "log.txt").is_file())

        # A second start reads the high score from the folder and keeps it: seeded well above
        # what a short game can reach, it must be there again after the run.
        seeded = settings[:12] + struct.pack("<i", SEEDED_HIGH_SCORE)
        settings, shots = play(seeded)
        self.assertEqual(struct.unpack("<i", settings[12:16])[0], SEEDED_HIGH_SCORE)
        self.assertEqual(len(shots), 4, shots)


if __name__ == "__main__":
    unittest.main()
