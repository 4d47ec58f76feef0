"""The installer under Wine, as a player's machine sees it: a silent install for the current user
puts the game, its Start menu entry and its "Apps and features" entry in place; the installed game
starts; the silent uninstall removes all that it installed and nothing of the player's."""

import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import VirtualDisplay, private_home
from test_products import BUILD, VERSION, ZIP_FILES

UNINSTALL_KEY = r"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mirefen"


class WinePrefix:
    """A Wine prefix of its own, in a scratch HOME, on a virtual display. Wine's menu builder is
    off: it would copy the Start menu entry into the desktop's menus."""

    def __init__(self, folder):
        self.display = VirtualDisplay("1024x768x24")
        self.path = pathlib.Path(folder) / "wine"
        self.env = dict(os.environ, HOME=str(private_home(folder)), DISPLAY=self.display.name,
                        WINEPREFIX=str(self.path), WINEARCH="win64", WINEDEBUG="-all",
                        WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=")
        self.run("wineboot", "--init", timeout=300)

    def run(self, *args, timeout=120):
        subprocess.run(args, env=self.env, check=True, timeout=timeout,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Everything Wine started has ended, and the registry is written out.
        subprocess.run(["wineserver", "--wait"], env=self.env, check=True, timeout=timeout)

    def close(self):
        subprocess.run(["wineserver", "--kill"], env=self.env, timeout=60)
        self.display.close()

    def user_folder(self):
        """The one user's folder that wineboot made (C:\\users\\NAME)."""
        users = [u for u in (self.path / "drive_c" / "users").iterdir() if u.name != "Public"]
        if len(users) != 1:
            raise RuntimeError("Wine made users %s" % users)
        return users[0]

    def uninstall_entry(self):
        """The values of the current user's uninstall key for Mirefen, or None without it."""
        text = (self.path / "user.reg").read_text(encoding="utf-8", errors="replace")
        found = re.search(r"^\[%s\][^\n]*\n(.*?)(?:\n\n|\Z)" % re.escape(UNINSTALL_KEY), text,
                          re.M | re.S)
        if not found:
            return None
        return dict(re.findall(r'^"([^"]+)"=(.*)$', found.group(1), re.M))


def files_under(folder):
    return {p.relative_to(folder).as_posix() for p in folder.rglob("*") if p.is_file()}


class SilentInstall(unittest.TestCase):
    def setUp(self):
        folder = tempfile.mkdtemp(prefix="mirefen-installer-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        self.wine = WinePrefix(folder)
        self.addCleanup(self.wine.close)
        user = self.wine.user_folder()
        self.installed = user / "AppData" / "Local" / "Programs" / "Mirefen"
        self.shortcut = (user / "AppData" / "Roaming" / "Microsoft" / "Windows" / "Start Menu" /
                         "Programs" / "Mirefen.lnk")
        self.player_files = user / "AppData" / "Roaming" / "Mirefen"

    def start_installed_game(self):
        """The installed game, started as the Start menu starts it, gets through start-up."""
        game = subprocess.Popen(["wine", str(self.installed / "mirefen.exe")], env=self.wine.env,
                                cwd=self.installed, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        log = self.player_files / "log.txt"
        deadline = time.monotonic() + 60
        try:
            while not (log.exists() and " init OK!" in log.read_text(errors="replace")):
                self.assertLess(time.monotonic(), deadline, "the installed game did not start")
                self.assertIsNone(game.poll(), "the installed game ended at start-up")
                time.sleep(0.5)
        finally:
            subprocess.run(["wineserver", "--kill"], env=self.wine.env, timeout=60)
            game.wait(timeout=30)

    def test_install_start_uninstall(self):
        self.wine.run("wine", str(BUILD / ("mirefen-%s-setup.exe" % VERSION)), "/S")
        self.assertEqual(files_under(self.installed), ZIP_FILES | {"uninstall.exe"})
        for name in ZIP_FILES:
            self.assertEqual((self.installed / name).read_bytes(),
                             (BUILD / "stage" / name).read_bytes(), name)
        self.assertTrue(self.shortcut.is_file())
        entry = self.wine.uninstall_entry()
        self.assertIsNotNone(entry, "no entry in Apps and features")
        windows_folder = r"C:\\users\\%s\\AppData\\Local\\Programs\\Mirefen" % (
            self.installed.parents[3].name)
        self.assertEqual(entry["DisplayName"], '"Mirefen"')
        self.assertEqual(entry["DisplayVersion"], '"%s"' % VERSION)
        self.assertEqual(entry["Publisher"], '"the Mirefen team"')
        self.assertEqual(entry["DisplayIcon"], r'"%s\\mirefen.exe,0"' % windows_folder)
        self.assertEqual(entry["UninstallString"], r'"\"%s\\uninstall.exe\""' % windows_folder)
        self.assertEqual(entry["QuietUninstallString"],
                         r'"\"%s\\uninstall.exe\" /S"' % windows_folder)
        self.assertEqual((entry["NoModify"], entry["NoRepair"]), ("dword:00000001",) * 2)
        self.assertGreater(int(entry["EstimatedSize"].split(":")[1], 16), 1000)  # KB

        self.start_installed_game()
        # What the player keeps, and a file of the player's beside the game.
        (self.player_files / "mirefen.cfg").write_text("[display]\n")
        kept = files_under(self.player_files)
        (self.installed / "portable.txt").write_text("")

        self.wine.run("wine", str(self.installed / "uninstall.exe"), "/S")
        self.assertEqual(files_under(self.installed), {"portable.txt"})
        self.assertEqual([p.name for p in self.installed.iterdir()], ["portable.txt"])
        self.assertFalse(self.shortcut.exists())
        self.assertIsNone(self.wine.uninstall_entry())
        self.assertEqual(files_under(self.player_files), kept)
        self.assertIn("log.txt", kept)


if __name__ == "__main__":
    unittest.main()
