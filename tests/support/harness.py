"""harness.py -- runs the real mirefen binary under its own virtual X server and drives it as a
player would: start it in a scratch folder, send keys, wait for log lines, answer its message
boxes, collect its screenshots and settings, and see it exit."""

import os
import pathlib
import shutil
import subprocess
import tempfile
import time

from close_request import request_close
from x_screen import window_manager_manages

# The game's message boxes go through xmessage, which blocks until OK is pressed. This stand-in,
# first on PATH, records the message text (the last argument) and answers OK at once; and, beside
# it, the names of the windows on the screen while the box is up.
XMESSAGE_STANDIN = """#!/bin/sh
for last; do :; done
printf '%s\\0' "$last" >> "$MIREFEN_MESSAGES"
xwininfo -root -children 2>/dev/null | grep '^ *0x' >> "$MIREFEN_MESSAGES.windows"
exit 101
"""

ASOUNDRC = "pcm.!default { type null }\nctl.!default { type hw card 0 }\n"

# The longest a press is held before it is let go and made again: below the X server's key repeat
# delay (660 ms), so that a held key never types a second press into the game's key buffer.
LONGEST_PRESS = 0.4

# How long a press that was let go may still be on its way through a busy game (its key buffer
# read late, behind other programs) before it is made again: made again sooner, the game gets a
# press too many, such as an ESC on the title after the one that left the pause.
SETTLING = 2.0


class VirtualDisplay:
    """An Xvfb server of our own on a free display number."""

    def __init__(self, geometry="640x480x24"):
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", geometry,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.proc.kill()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


def message_box_standin(folder):
    """A folder holding the xmessage stand-in, to put first on PATH."""
    stubs = pathlib.Path(folder) / "bin"
    stubs.mkdir(exist_ok=True)
    xmessage = stubs / "xmessage"
    xmessage.write_text(XMESSAGE_STANDIN)
    xmessage.chmod(0o755)
    return stubs


def private_home(folder):
    """A HOME with a silent sound card and no allegro.cfg of the user's."""
    home = pathlib.Path(folder) / "home"
    home.mkdir(parents=True, exist_ok=True)
    (home / ".asoundrc").write_text(ASOUNDRC)
    return home


def game_environment(display, home, extra_path=None):
    env = dict(os.environ)
    env.update(DISPLAY=display, HOME=str(home))
    env.pop("ALLEGRO", None)
    if extra_path:
        env["PATH"] = str(extra_path) + os.pathsep + env.get("PATH", "")
    return env


class Game:
    """One run of the game in a scratch working folder.

    gfx / sfx: True copies the built archive, bytes writes those bytes, anything else places
    nothing (a given workdir keeps what it has).
    settings: bytes for data/fh.dat, or None to place none.
    geometry: the virtual screen, as Xvfb takes it.
    monitors: (x, y, width, height) of each monitor the screen is cut into (RandR's monitors, set
    as `xrandr --setmonitor` does), the first the primary one; None keeps the one of the screen.
    window_manager: True runs openbox on the screen before the game starts.
    binary: the program to start (MIREFEN_BIN by default).
    user_folder: where an installed game keeps its log, settings (fh.dat) and screenshots (it
    reads its archives from beside itself: give gfx=None, sfx=None); by default they are in the
    working folder, the settings in data/.
    """

    def __init__(self, gfx=True, sfx=True, settings=None, workdir=None, geometry="640x480x24",
                 binary=None, user_folder=None, monitors=None, window_manager=False):
        self.binary = binary or os.environ["MIREFEN_BIN"]
        self.built_data = pathlib.Path(os.environ.get("MIREFEN_DATA", ""))
        self.scratch = tempfile.mkdtemp(prefix="mirefen-run-")
        self.workdir = pathlib.Path(workdir or pathlib.Path(self.scratch) / "work")
        if user_folder:  # the working folder is only where it is started from, left untouched
            self.workdir.mkdir(parents=True, exist_ok=True)
            self.files = pathlib.Path(user_folder)
            self.settings_file = self.files / "fh.dat"
        else:
            (self.workdir / "data").mkdir(parents=True, exist_ok=True)
            self.files = self.workdir
            self.settings_file = self.workdir / "data" / "fh.dat"
        self._place_archive("gfx.dat", gfx)
        self._place_archive("sfx.dat", sfx)
        if settings is not None:
            self.settings_file.parent.mkdir(parents=True, exist_ok=True)
            self.settings_file.write_bytes(settings)
        stubs = message_box_standin(self.scratch)
        self.messages_file = pathlib.Path(self.scratch) / "messages"
        self.display = VirtualDisplay(geometry)
        self.env = game_environment(self.display.name, private_home(self.scratch), stubs)
        self.env["MIREFEN_MESSAGES"] = str(self.messages_file)
        self.proc = None
        self.keep = workdir is not None
        self.window_manager = None
        if monitors:
            self._set_monitors(monitors)
        if window_manager:
            self._start_window_manager()

    def _set_monitors(self, monitors):
        # A monitor without an output adds to the screen's own; one that takes the screen's only
        # output ("screen" in Xvfb) replaces it.
        for number, (x, y, width, height) in enumerate(monitors):
            name = ("*" if number == 0 else "") + "monitor%d" % number
            geometry = "%d/%dx%d/%d+%d+%d" % (width, width // 4, height, height // 4, x, y)
            subprocess.run(["xrandr", "--setmonitor", name, geometry,
                            "screen" if number == 0 else "none"],
                           env=self.env, check=True, capture_output=True)

    def _start_window_manager(self, timeout=10):
        self.window_manager = subprocess.Popen(["openbox"], env=self.env,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL)
        if not window_manager_manages(self.display.name, timeout):
            raise AssertionError("the window manager took no window within %d s" % timeout)

    def _place_archive(self, name, what):
        target = self.workdir / "data" / name
        if what is True:
            shutil.copyfile(self.built_data / name, target)
        elif isinstance(what, (bytes, bytearray)):
            target.write_bytes(what)

    # --- running ---
    def start(self, *args):
        self.proc = subprocess.Popen([self.binary, *args], cwd=self.workdir, env=self.env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT)
        return self

    def wait_exit(self, timeout=60):
        try:
            self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("the game did not exit within %d s; log:\n%s"
                                 % (timeout, self.log()))
        return self.proc.returncode

    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if self.proc and self.proc.stdout:
            self.proc.stdout.close()
        if self.window_manager:
            self.window_manager.terminate()
            self.window_manager.wait(timeout=10)
        self.display.close()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # --- what the game leaves ---
    def log(self):
        path = self.files / "log.txt"
        return path.read_text() if path.exists() else ""

    def log_lines(self):
        return self.log().split("\n")

    def wait_for_log(self, line, count=1, timeout=30):
        """Waits until the log holds this exact line (count times); returns the log."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.log_lines().count(line) >= count:
                return self.log()
            if self.proc.poll() is not None:
                break
            time.sleep(0.05)
        raise AssertionError("no log line %r (%d); log:\n%s" % (line, count, self.log()))

    def messages(self):
        if not self.messages_file.exists():
            return []
        return [m for m in self.messages_file.read_text().split("\0") if m]

    def settings(self):
        return self.settings_file.read_bytes() if self.settings_file.exists() else None

    def screenshots(self):
        return sorted(self.files.glob("mirefen_*.bmp"))

    # --- the window ---
    def window(self):
        """The X id of the game's window."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Mirefen$"],
                               env=self.env,
                               capture_output=True, text=True).stdout.split()
        if not found:
            raise AssertionError("no window named Mirefen; log:\n" + self.log())
        return int(found[0])

    def window_size(self):
        """The game window's (width, height), as X has it."""
        info = subprocess.run(["xwininfo", "-id", str(self.window())], env=self.env,
                              capture_output=True, text=True, check=True).stdout
        size = dict(line.strip().split(": ", 1) for line in info.splitlines()
                    if line.strip().startswith(("Width:", "Height:")))
        return int(size["Width"]), int(size["Height"])

    def _window_info(self, window):
        info = subprocess.run(["xwininfo", "-id", str(window)], env=self.env,
                              capture_output=True, text=True, check=True).stdout
        return dict(line.strip().split(": ", 1) for line in info.splitlines()
                    if ": " in line and not line.startswith("xwininfo"))

    def window_place(self, window=None):
        """(x, y, width, height, border) of the game's window (or another), x and y on the
        screen."""
        info = self._window_info(window or self.window())
        return tuple(int(info[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                            "Width", "Height", "Border width"))

    def outer_window(self):
        """The top-level window that holds the game's: the window manager's frame around it, or
        the game's own without a window manager."""
        window = self.window()
        while True:
            tree = subprocess.run(["xwininfo", "-children", "-id", str(window)], env=self.env,
                                  capture_output=True, text=True, check=True).stdout
            ids = {}
            for line in tree.splitlines():
                if " window id: " in line:
                    which, rest = line.strip().split(" window id: ")
                    ids[which] = int(rest.split()[0], 16)
            if ids["Parent"] == ids["Root"]:
                return window
            window = ids["Parent"]

    def window_state(self):
        """The game window's _NET_WM_STATE, as xprop prints it."""
        return subprocess.run(["xprop", "-id", str(self.window()), "_NET_WM_STATE"],
                              env=self.env, capture_output=True, text=True, check=True).stdout

    def close_window(self):
        """Clicks the window's close button, as far as X is concerned."""
        request_close(self.display.name, self.window())

    # --- the keyboard ---
    def _xdotool(self, *args, check=True):
        subprocess.run(["xdotool", *args], env=self.env, check=check,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def focus(self):
        """Gives the game's window the keyboard; a full-screen game has grabbed it already."""
        self._xdotool("search", "--name", "^Mirefen$", "windowfocus", "--sync", check=False)

    def hold(self, key, seconds=0.15):
        """Holds a key long enough for ticks to see it down, then releases it."""
        self.focus()
        self._xdotool("keydown", key)
        time.sleep(seconds)
        self._xdotool("keyup", key)

    def press(self, key):
        self.hold(key, 0.08)

    def press_together(self, keys):
        """Presses keys together and lets them go, such as "ctrl+alt+End"."""
        self.focus()
        self._xdotool("key", keys)

    def screenshot(self, timeout=10, while_held=None):
        """Holds F1 until the game has written a new screenshot, then lets go; returns its path.
        While F1 is held the game stands still, so the shot is of the moment the key went down:
        while_held(), when given, is called then, to look at the screen."""
        before = set(self.screenshots())
        self.focus()
        self._xdotool("keydown", "F1")
        deadline = time.monotonic() + timeout
        try:
            while time.monotonic() < deadline:
                new = [p for p in self.screenshots() if p not in before]
                if new:
                    if while_held:
                        while_held()
                    return new[0]
                time.sleep(0.02)
            raise AssertionError("no screenshot within %d s; log:\n%s" % (timeout, self.log()))
        finally:
            self._xdotool("keyup", "F1")

    # --- common routes through the game ---
    def start_to_title(self, *args):
        """Starts the game and passes both splash screens with SPACE."""
        self.start(*args)
        self.wait_for_log(" init OK!")
        self.hold("space")
        self.wait_for_log(" Switching state to TITLE")
        return self

    def until_logged(self, line, key, timeout=30, focus=True):
        """Presses the key until the log holds one more of this line than before. Each press is
        held until the game has logged the line, or let go after LONGEST_PRESS, and made again if
        the line is still missing SETTLING seconds later: entering the title empties the key
        buffer, so a press that comes just then is lost. A press too many is then rare even on a
        busy machine; it must still be harmless where this is used. focus=False sends the key
        wherever the keyboard is, to see that the game has it."""
        before = self.log_lines().count(line)

        def heard():
            return self.log_lines().count(line) > before

        def wait_for_it(seconds):
            until = time.monotonic() + seconds
            while not heard() and time.monotonic() < until and self.proc.poll() is None:
                time.sleep(0.01)

        deadline = time.monotonic() + timeout
        while True:
            if focus:
                self.focus()
            self._xdotool("keydown", key)
            try:
                wait_for_it(LONGEST_PRESS)
            finally:
                self._xdotool("keyup", key)
            wait_for_it(SETTLING)
            if heard():
                return
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise AssertionError("no new log line %r; log:\n%s" % (line, self.log()))

    def play_from_title(self):
        """SPACE on PLAY (selected whenever the title is entered from a game or at start)."""
        self.until_logged(" Switching state to PLAY", "space")

    def pause_resume_and_quit(self):
        """In a game: ESC pauses, SPACE plays on, ESC pauses again and ESC quits to the title."""
        titles = self.log_lines().count(" Switching state to TITLE")
        self.until_logged("    game paused", "Escape")
        self.until_logged("    game resumed", "space")
        self.until_logged("    game paused", "Escape")
        self.until_logged("    game quit from pause", "Escape")
        self.wait_for_log(" Switching state to TITLE", titles + 1)

    def quit_from_title(self):
        """ESC moves the marker to QUIT, a second ESC quits; the thanks card follows. A third
        press may end the card early."""
        self.until_logged(" Switching state to QUIT", "Escape")
