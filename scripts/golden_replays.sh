#!/usr/bin/env bash
# golden_replays.sh -- records the golden replays of tests/data/replays afresh, for a change to the
# play logic that is meant to change how games play. Scripted players play them through the real
# main loop under a virtual display, from fixed seeds (tests/golden/record_golden.cpp); each is
# then checked by the game as the test suite checks it. Review and commit the new files.
# Usage: scripts/golden_replays.sh  (after scripts/test.sh or a build of build/ with the tests)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j"$(nproc)" --target record_golden mirefen
python3 tests/support/with_display.py build/tests/record_golden tests/data/replays
cd build
for replay in ../tests/data/replays/*.mfr; do
   ./mirefen --replay "$replay" --check
done
