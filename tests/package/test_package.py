"""test_package.py -- the Debian package as a player gets it: built by scripts/package.sh, linted
(lintian, the desktop entry, the AppStream metainfo), unpacked with dpkg-deb into a scratch root
and played from another folder, with a private HOME and XDG_DATA_HOME. A missing tool fails."""

import os
import pathlib
import re
import shutil
import signal
import stat
import struct
import subprocess
import tempfile
import time
import unittest
from xml.etree import ElementTree

from demo_session import play_session
from harness import Game, VirtualDisplay, game_environment, message_box_standin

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


class Built:
    """The package, built once for every test here and unpacked into a scratch root that every
    user may read (a read-only home is played by an unprivileged user when the tests run as
    root)."""
    deb = scratch = root = None


def setUpModule():
    build = os.environ["MIREFEN_PACKAGE_BUILD"]
    made = subprocess.run([str(REPO / "scripts" / "package.sh"), build], capture_output=True,
                          text=True, timeout=1500)
    if made.returncode != 0:
        raise AssertionError("scripts/package.sh failed:\n%s\n%s"
                             % (made.stdout[-4000:], made.stderr[-4000:]))
    Built.deb = pathlib.Path(made.stdout.strip().splitlines()[-1])
    Built.scratch = pathlib.Path(tempfile.mkdtemp(prefix="mirefen-package-"))
    Built.scratch.chmod(0o755)
    Built.root = Built.scratch / "root"
    unpacked = run("dpkg-deb", "-x", Built.deb, Built.root)
    if unpacked.returncode != 0:
        raise AssertionError("dpkg-deb -x failed: " + unpacked.stderr)


def tearDownModule():
    if Built.scratch:
        shutil.rmtree(Built.scratch, ignore_errors=True)


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.deb, cls.root = Built.deb, Built.root
        cls.scratch = pathlib.Path(tempfile.mkdtemp(prefix="mirefen-package-run-"))
        entries = list((cls.root / "usr/share/applications").glob("*.desktop"))
        if len(entries) != 1:
            raise AssertionError("not one desktop entry: %s" % entries)
        cls.desktop = entries[0]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def desktop_entry(self, group="Desktop Entry"):
        """The keys of one group of the desktop entry."""
        entry, current = {}, None
        for line in self.desktop.read_text().splitlines():
            if line.startswith("["):
                current = line.strip("[]")
            elif "=" in line and current == group:
                key, value = line.split("=", 1)
                entry[key] = value
        return entry

    def test_the_menu_offers_the_best_run(self):
        self.assertEqual(self.desktop_entry()["Actions"], "watch-best;")
        action = self.desktop_entry("Desktop Action watch-best")
        self.assertEqual(action, {"Name": "Watch the best run", "Exec": "mirefen --replay best"})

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

    def test_package_and_metainfo_say_that_pads_play_too(self):
        description = run("dpkg-deb", "--field", self.deb, "Description").stdout
        metainfo = next((self.root / "usr/share/metainfo").glob("*.metainfo.xml"))
        component = ElementTree.parse(metainfo).getroot()
        about = " ".join(p.text for p in component.iter("p"))
        for text in (description, about):
            self.assertNotIn("alone", text)
            self.assertRegex(" ".join(text.split()), r"keyboard or a game pad")
        self.assertEqual(sorted(c.text for c in component.iter("control")), ["gamepad", "keyboard"])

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
        for library in ("liballegro4.4", "libvorbisfile3", "libgif7", "libc6"):
            self.assertIn(library, depends)

    def test_preferences_come_from_the_config_folder_over_the_installed_defaults(self):
        """Installed, the window fits the desktop by default; mirefen.cfg in the XDG config folder
        (never in the data folder) chooses otherwise, and the command line over both."""
        program = self.root / "usr/games/mirefen"
        config_home = self.scratch / "config-home"
        (config_home / "mirefen").mkdir(parents=True)
        cases = [
            ("the installed default: the largest window that fits", None, (), (1280, 960)),
            ("the file's choice", "[display]\nscale = 1\n", (), (320, 240)),
            ("the command line's over the file's", "[display]\nscale = 1\n", ("--scale", "2"),
             (640, 480)),
        ]
        for name, text, options, size in cases:
            with self.subTest(name):
                cfg = config_home / "mirefen" / "mirefen.cfg"
                if text is None:
                    cfg.unlink(missing_ok=True)
                else:
                    cfg.write_text(text)
                with Game(gfx=None, sfx=None, binary=program, geometry="1920x1080x24",
                          user_folder=self.scratch / "data-home-prefs" / "mirefen") as game:
                    game.env["XDG_DATA_HOME"] = str(self.scratch / "data-home-prefs")
                    game.env["XDG_CONFIG_HOME"] = str(config_home)
                    game.start_to_title(*options)
                    self.assertEqual(game.window_size(), size)
                    self.assertEqual("Preferences read from %s" % cfg in game.log_lines(),
                                     text is not None)
                    game.proc.send_signal(signal.SIGTERM)
                    self.assertEqual(game.wait_exit(), 0)

    def test_unpacked_game_keeps_its_files_in_the_per_user_folder(self):
        command = self.desktop_entry()["Exec"].split()
        self.assertEqual(command, ["mirefen"])  # on the PATH, from /usr/games; no options needed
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

        # Installed, every game is recorded; the session's plays back the same, found by its
        # name in the folder, and checking it writes nothing.
        replays = user_folder / "replays"
        self.assertEqual(sorted(p.name for p in replays.iterdir()), ["best.mfr", "last.mfr"])
        self.assertEqual(stat.S_IMODE(replays.stat().st_mode), 0o700)
        folder_before = snapshot(user_folder)
        env = dict(os.environ, XDG_DATA_HOME=str(data_home), HOME=str(self.scratch))
        env.pop("DISPLAY", None)
        checked = subprocess.run([program, "--replay", "last", "--check"], cwd=start, env=env,
                                 capture_output=True, text=True, timeout=120)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertIn("every checkpoint matched", checked.stdout)
        self.assertEqual(snapshot(user_folder), folder_before)
        self.assertEqual(list(start.iterdir()), [])

        # A second start reads the high score from the folder and keeps it: seeded well above
        # what a short game can reach, it must be there again after the run.
        seeded = settings[:12] + struct.pack("<i", SEEDED_HIGH_SCORE)
        settings, shots = play(seeded)
        self.assertEqual(struct.unpack("<i", settings[12:16])[0], SEEDED_HIGH_SCORE)
        self.assertEqual(len(shots), 4, shots)


class BadPlaces(unittest.TestCase):
    """The unpacked program started where its files cannot go, or without its archives: a clear
    message on the terminal and in a box, exit code 1 (no per-user folder) or 255 (a failed
    start), no crash, and no good settings file lost."""

    GOOD = struct.pack("<4i", 1, 125, 75, 2468)

    @classmethod
    def setUpClass(cls):
        cls.scratch = Built.scratch
        cls.display = VirtualDisplay()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def start(self, home, root=None, as_nobody=False, log=None, **env_changes):
        """Starts the program with this HOME (None: unset) and the other variables given (None:
        unset) from an empty folder, as an unprivileged user if asked; with a log given, ends it
        by SIGTERM once that log says it started. Returns the run, the messages shown and what
        it left in the starting folder."""
        case = pathlib.Path(tempfile.mkdtemp(dir=self.scratch))
        case.chmod(0o777)
        start = case / "start"
        start.mkdir()
        start.chmod(0o777)
        stubs = message_box_standin(case)
        env = game_environment(self.display.name, home or "", stubs)
        env.update(MIREFEN_MESSAGES=str(case / "messages"))
        for name, value in dict(env_changes, HOME=home).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = str(value)
        command = [str((root or self.scratch / "root") / "usr/games/mirefen")]
        if as_nobody and os.geteuid() == 0:  # root may write where the modes say no
            command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + command
        proc = subprocess.Popen(command, cwd=start, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        if log:
            self.wait_until_started(proc, log)
        try:
            out, err = proc.communicate(timeout=60)
        finally:
            proc.kill()
        run = subprocess.CompletedProcess(command, proc.returncode, out, err)
        messages = case / "messages"
        shown = [m for m in messages.read_text().split("\0") if m] if messages.exists() else []
        windows = case / "messages.windows"
        self.windows_behind_box = windows.read_text() if windows.exists() else ""
        return run, shown, sorted(os.listdir(start))

    def wait_until_started(self, proc, log, timeout=60):
        deadline = time.monotonic() + timeout
        while not (log.exists() and " init OK!" in log.read_text().split("\n")):
            if proc.poll() is not None or time.monotonic() > deadline:
                self.fail("no start in %s: %s" % (log, log.read_text() if log.exists() else ""))
            time.sleep(0.05)
        proc.send_signal(signal.SIGTERM)

    def assert_no_folder(self, run, shown, left, problem):
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertEqual(run.stderr, "mirefen: %s\n" % problem)
        self.assertEqual(shown, ["Mirefen:\n%s\n" % problem])
        self.assertNotIn("mirefen", self.windows_behind_box.lower(), "a window behind the box")
        self.assertEqual(left, [])

    def test_home_unset(self):
        run, shown, left = self.start(None, XDG_DATA_HOME=None)
        self.assert_no_folder(run, shown, left,
                              "No folder for your files: HOME is not set to an absolute path.")

    def test_xdg_data_home_not_absolute_means_the_home_folder(self):
        """The XDG rules: a relative XDG_DATA_HOME is ignored, not made in the starting folder."""
        home = self.scratch / "relative-xdg-home"
        home.mkdir()
        log = home / ".local/share/mirefen/log.txt"
        for relative in ("relative/data", "~/data"):
            with self.subTest(relative):
                if log.exists():
                    log.unlink()
                run, shown, left = self.start(home, log=log, XDG_DATA_HOME=relative)
                self.assertEqual((run.returncode, shown, left), (0, [], []), run.stderr)
                self.assertIn("Files kept in %s/.local/share/mirefen" % home, log.read_text())

    def test_per_user_folder_is_a_file(self):
        data_home = self.scratch / "data-home-with-a-file"
        data_home.mkdir()
        (data_home / "mirefen").write_bytes(self.GOOD)
        run, shown, left = self.start(self.scratch, XDG_DATA_HOME=data_home)
        self.assert_no_folder(run, shown, left, "%s/mirefen is not a folder." % data_home)
        self.assertEqual((data_home / "mirefen").read_bytes(), self.GOOD)

    def test_read_only_home(self):
        """A home where nothing may be made, and one whose folder exists with good settings but
        may not be written in: the settings stay as they were."""
        bare = self.scratch / "bare-home"
        bare.mkdir()
        kept = self.scratch / "kept-home"
        folder = kept / ".local/share/mirefen"
        folder.mkdir(parents=True)
        (folder / "fh.dat").write_bytes(self.GOOD)
        for path in (bare, kept, kept / ".local", kept / ".local/share", folder):
            path.chmod(0o555)
        try:
            run, shown, left = self.start(bare, XDG_DATA_HOME=None, as_nobody=True)
            self.assert_no_folder(run, shown, left, "Cannot make the folder %s/.local: "
                                  "Permission denied." % bare)
            run, shown, left = self.start(kept, XDG_DATA_HOME=None, as_nobody=True)
            self.assert_no_folder(run, shown, left, "Cannot write in the folder %s: "
                                  "Permission denied." % folder)
            self.assertEqual((folder / "fh.dat").read_bytes(), self.GOOD)
        finally:
            for path in (bare, kept, kept / ".local", kept / ".local/share", folder):
                path.chmod(0o755)

    def test_archive_missing_from_the_install_folder(self):
        root = self.scratch / "root-without-sounds"
        shutil.copytree(Built.root, root, symlinks=True)
        (root / "usr/share/games/mirefen/sfx.dat").unlink()
        data_home = self.scratch / "data-home-archive"
        (data_home / "mirefen").mkdir(parents=True)
        (data_home / "mirefen" / "fh.dat").write_bytes(self.GOOD)
        run, shown, left = self.start(self.scratch, root=root, XDG_DATA_HOME=data_home)
        self.assertEqual(run.returncode, 255, run.stderr)
        # the path as a player would look for it, with no ".." in it
        said = [line for line in run.stderr.splitlines() if line.startswith("mirefen: ")]
        self.assertEqual(said, ["mirefen: %s/usr/share/games/mirefen/sfx.dat: No such file or "
                                "directory" % root])
        self.assertEqual(shown, ["Mirefen:\nFailed to load data.\n",
                                 "Mirefen:\nFailed to init game.\n"])
        self.assertEqual(left, [])
        self.assertEqual((data_home / "mirefen" / "fh.dat").read_bytes(), self.GOOD)
        log = (data_home / "mirefen" / "log.txt").read_text().split("\n")
        self.assertEqual(log[log.index(" loading data") + 1], "  *** failed")


if __name__ == "__main__":
    unittest.main()
