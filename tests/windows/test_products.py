"""The Windows products: mirefen.exe needs only Windows' own DLLs, and the zip and the installer
hold what a player needs, with the licence of every library inside."""

import os
import pathlib
import re
import subprocess
import unittest
import zipfile

BUILD = pathlib.Path(os.environ.get("MIREFEN_WINDOWS_BUILD", "build-windows"))
HOST_DATA = pathlib.Path(os.environ.get("MIREFEN_HOST_DATA", "build/data"))
VERSION = os.environ.get("MIREFEN_VERSION", "1.0")

# Windows' own DLLs, there on every Windows since 7: what the game and its libraries (Allegro's
# DirectX drivers, SDL's pads) may import. Anything else (a compiler runtime, a library's DLL)
# would be missing on a player's machine.
SYSTEM_DLLS = {
    "advapi32.dll", "comdlg32.dll", "ddraw.dll", "dinput.dll", "dinput8.dll", "dsound.dll",
    "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll",
    "setupapi.dll", "shell32.dll", "user32.dll", "version.dll", "winmm.dll",
}
LICENCES = ["Mirefen", "Allegro", "libogg", "libvorbis", "SDL2", "giflib", "mingw-w64",
            "gcc-runtime"]
ZIP_FILES = {"mirefen.exe", "data/gfx.dat", "data/sfx.dat", "README.txt"} | {
    "licences/%s.txt" % name for name in LICENCES}


def pe_headers(path):
    return subprocess.run(["x86_64-w64-mingw32-objdump", "-p", str(path)], check=True,
                          capture_output=True, text=True, timeout=60).stdout


def header_field(headers, name):
    """The meaning that objdump gives a field of the PE header, "(Windows GUI)"."""
    found = re.search(r"^%s\s+\S+\s+(.*)$" % name, headers, re.M)
    return found and found.group(1).strip()


def imported_dlls(headers):
    return {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}


class Program(unittest.TestCase):
    """The built program and the zip's stripped copy: Windows' DLLs only, GUI subsystem."""

    def check_program(self, path):
        headers = pe_headers(path)
        dlls = imported_dlls(headers)
        self.assertIn("kernel32.dll", dlls)  # the list was read at all
        self.assertEqual(dlls - SYSTEM_DLLS, set(), "%s needs DLLs that Windows lacks" % path)
        # 64-bit, and no console window opens beside the game.
        self.assertEqual(header_field(headers, "Magic"), "(PE32+)")
        self.assertEqual(header_field(headers, "Subsystem"), "(Windows GUI)")
        # The icon under the name that Allegro gives its window (Explorer shows it too).
        self.assertIn("ALLEGRO_ICON", re.findall(r"Entry: name: \[[^]]*\]: (\S+),", headers))

    def test_built(self):
        self.check_program(BUILD / "mirefen.exe")

    def test_zipped(self):
        self.check_program(BUILD / "stage" / "mirefen.exe")


class Zip(unittest.TestCase):
    def setUp(self):
        self.zip = zipfile.ZipFile(BUILD / ("mirefen-%s-windows-x86_64.zip" % VERSION))
        self.addCleanup(self.zip.close)

    def test_files(self):
        """The game, its archives as the native build packed them, the README and licences."""
        self.assertEqual(set(self.zip.namelist()), ZIP_FILES)
        for name in ("gfx.dat", "sfx.dat"):
            self.assertEqual(self.zip.read("data/" + name), (HOST_DATA / name).read_bytes(), name)
        self.assertTrue(self.zip.read("mirefen.exe").startswith(b"MZ"))

    def test_texts(self):
        """Texts for Notepad (CRLF); the README names every licence and the player's folders."""
        readme = self.zip.read("README.txt").decode("utf-8")
        self.assertNotRegex(readme, r"[^\r]\n")
        for name in LICENCES:
            self.assertIn(name + ".txt", readme)
            self.assertGreater(len(self.zip.read("licences/%s.txt" % name)), 500, name)
        for said in ("%APPDATA%\\Mirefen", "portable.txt", "Mirefen %s" % VERSION):
            self.assertIn(said, readme)


class Installer(unittest.TestCase):
    def test_installs_and_uninstalls_the_zips_files(self):
        """Installed file by file, the same files as the zip; the uninstaller deletes exactly
        those, itself and the Start menu entry, and never the player's own folder."""
        nsis = BUILD / "installer"
        installed = re.findall(r'^File "(.+)"$', (nsis / "install.nsh").read_text(), re.M)
        stage = str((BUILD / "stage").resolve()) + "/"
        self.assertEqual({f[len(stage):] for f in installed if f.startswith(stage)}, ZIP_FILES)
        self.assertEqual(len(installed), len(ZIP_FILES))
        deleted = re.findall(r'^Delete "\$INSTDIR\\(.+)"$', (nsis / "uninstall.nsh").read_text(),
                             re.M)
        self.assertEqual({d.replace("\\", "/") for d in deleted}, ZIP_FILES)
        script = (pathlib.Path(__file__).parents[2] / "packaging/windows/installer.nsi").read_text()
        self.assertNotRegex(script, r"(?i)RMDir\s+/r|\$APPDATA")


if __name__ == "__main__":
    unittest.main()
