"""with_display.py -- runs a command under its own virtual X server, with a private HOME whose
sound card is ALSA's null device: what the live tests need.

Usage: with_display.py [--xvfb-screen=WxHxD] COMMAND [ARGS...]
The server's screen is 640x480x24 unless --xvfb-screen says otherwise; that option may also
stand among the command's arguments (where a test runner's extra arguments go), and is taken out
of them."""

import subprocess
import sys
import tempfile

from harness import VirtualDisplay, game_environment, private_home

SCREEN_OPTION = "--xvfb-screen="


def main():
    screens = [a[len(SCREEN_OPTION):] for a in sys.argv[1:] if a.startswith(SCREEN_OPTION)]
    command = [a for a in sys.argv[1:] if not a.startswith(SCREEN_OPTION)]
    display = VirtualDisplay(*screens[-1:])
    try:
        with tempfile.TemporaryDirectory(prefix="mirefen-live-") as scratch:
            env = game_environment(display.name, private_home(scratch))
            return subprocess.call(command, env=env)
    finally:
        display.close()


if __name__ == "__main__":
    sys.exit(main())
