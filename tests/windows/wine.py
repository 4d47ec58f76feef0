"""wine.py -- the Windows build of the game run under Wine, driven by the same harness as the Linux
build: a Wine prefix made once per test run and shared by its tests (one at a time), the .exe and
its archives copied into a scratch folder of their own, and the player's files found where the
game keeps them on Windows (%APPDATA%\\Mirefen, or beside the .exe)."""

import os
import pathlib
import shutil
import subprocess
import sys

from harness import Game

WINDOWS_BUILD = pathlib.Path(os.environ.get("MIREFEN_WINDOWS_BUILD", "build-windows"))
PREFIX = pathlib.Path(os.environ.get("MIREFEN_WINE_PREFIX", "wine-prefix"))
# No sound card at all: neither ALSA's null device nor any other, on either system.
NO_SOUND_CARD = "pcm.!default { type hw card 63 }\nctl.!default { type hw card 63 }\n"


def wine_environment(env=None):
    env = dict(os.environ if env is None else env)
    env.update(WINEPREFIX=str(PREFIX.resolve()), WINEDEBUG="-all", WINEARCH="win64",
               # No offer to install .NET or Gecko; no menu entries copied to the desktop's.
               WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=")
    return env


def boot_prefix():
    """Makes the prefix afresh: what the tests of one run share."""
    shutil.rmtree(PREFIX, ignore_errors=True)
    env = wine_environment()
    env.pop("DISPLAY", None)
    subprocess.run(["wineboot", "--init"], env=env, check=True, timeout=300,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "--wait"], env=env, check=True, timeout=300)


def app_data():
    """%APPDATA% of the prefix's user, as the Linux side sees it."""
    users = PREFIX / "drive_c" / "users"
    user = os.environ.get("USER") or ("root" if os.getuid() == 0 else os.environ["LOGNAME"])
    return users / user / "AppData" / "Roaming"


def windows_path(path):
    """A Linux path as a Windows program names it, through Wine's Z: drive."""
    return "Z:" + str(pathlib.Path(path).resolve()).replace("/", "\\")


def run_wine(args, **kwargs):
    """Runs a Windows program to its end without a display."""
    env = wine_environment()
    env.pop("DISPLAY", None)
    return subprocess.run(["wine", *[str(a) for a in args]], env=env, **kwargs)


class WineGame(Game):
    """One run of mirefen.exe under Wine, on its own virtual X server. The program and its
    archives (data\\gfx.dat, data\\sfx.dat) are copied into a folder of their own, the working
    folder; portable=True puts portable.txt beside them."""

    def __init__(self, portable=False, geometry="1280x1024x24", gfx=None, sfx=None, **kwargs):
        self.user_files = None
        folder = app_data() / "Mirefen"
        shutil.rmtree(folder, ignore_errors=True)  # what the test before left
        super().__init__(binary="wine", geometry=geometry, gfx=gfx, sfx=sfx,
                         user_folder=None if portable else folder, **kwargs)
        # Files beside the program in a portable game: the settings then are fh.dat there too.
        if portable:
            self.files = self.workdir
            self.settings_file = self.workdir / "fh.dat"
            (self.workdir / "portable.txt").write_text("")
        (self.workdir / "data").mkdir(exist_ok=True)
        for name in ("gfx.dat", "sfx.dat"):
            if not (self.workdir / "data" / name).exists():
                shutil.copyfile(WINDOWS_BUILD / "data" / name, self.workdir / "data" / name)
        shutil.copyfile(WINDOWS_BUILD / "mirefen.exe", self.workdir / "mirefen.exe")
        self.env = wine_environment(self.env)
        (pathlib.Path(self.env["HOME"]) / ".asoundrc").write_text(NO_SOUND_CARD)

    def start(self, *args):
        self.proc = subprocess.Popen(["wine", "mirefen.exe", *args], cwd=self.workdir,
                                     env=self.env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return self

    def log(self):
        # Written in text mode on Windows: CRLF line ends.
        return super().log().replace("\r\n", "\n")

    def close(self):
        super().close()
        # Wine's own processes of the prefix (its server, the desktop's) leave with the X server.
        subprocess.run(["wineserver", "--kill"], env=self.env, timeout=60)
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=60)


if __name__ == "__main__":
    if sys.argv[1:] == ["boot"]:
        boot_prefix()
