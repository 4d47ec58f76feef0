"""cpu_use.py -- how much of one processor core the game takes while it is played: a game under a
virtual X server, walked about for a while, with and without --rest; its processor time is read
from /proc/<pid>/stat (all its threads) and given as a share of the time played.

    python3 bench/cpu_use.py [build folder=build] [seconds=60] [extra game options...]

For example `python3 bench/cpu_use.py build 60 --scale 4`. The X server's own work is not counted.
"""

import os
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "support"))
from harness import Game  # noqa: E402

WALK = ["Right", "Down", "Left", "Up"]


def processor_seconds(pid):
    """User and system time of the process and all its threads, in seconds."""
    fields = pathlib.Path("/proc/%d/stat" % pid).read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def share_while_playing(seconds, options, make_game=Game):
    with make_game() as game:
        game.start_to_title(*options)
        game.play_from_title()
        start_cpu, start = processor_seconds(game.proc.pid), time.monotonic()
        step = 0
        while time.monotonic() - start < seconds:
            game.hold(WALK[step % len(WALK)], 0.4)
            time.sleep(0.6)
            step += 1
        used = processor_seconds(game.proc.pid) - start_cpu
        played = time.monotonic() - start
        game.proc.kill()
        return 100.0 * used / played


def main(build="build", seconds="60", *options):
    build = pathlib.Path(build).resolve()
    os.environ.setdefault("MIREFEN_BIN", str(build / "mirefen"))
    os.environ.setdefault("MIREFEN_DATA", str(build / "data"))
    print("%-24s %s" % ("options", "share of one core"))
    for extra in ([], ["--rest"]):
        chosen = list(options) + extra
        share = share_while_playing(float(seconds), chosen)
        print("%-24s %.1f %%" % (" ".join(chosen) or "(none)", share))


if __name__ == "__main__":
    main(*sys.argv[1:])
