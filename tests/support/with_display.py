"""with_display.py -- runs a command under its own virtual X server, with a private HOME whose
sound card is ALSA's null device: what the live tests need."""

import subprocess
import sys
import tempfile

from harness import VirtualDisplay, game_environment, private_home


def main():
    display = VirtualDisplay()
    try:
        with tempfile.TemporaryDirectory(prefix="mirefen-live-") as scratch:
            env = game_environment(display.name, private_home(scratch))
            return subprocess.call(sys.argv[1:], env=env)
    finally:
        display.close()


if __name__ == "__main__":
    sys.exit(main())
