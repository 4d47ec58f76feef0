#!/usr/bin/env bash
# play.sh -- installs what is missing, builds the game and its data archives (nothing else: no
# tests, benchmarks or other tools), and starts it.
# Its arguments go to the game (mirefen --help lists them). Without a display it runs a short
# automatic session under a virtual X server instead.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIREFEN_TESTS=OFF -DMIREFEN_BENCHMARKS=OFF \
   >/dev/null
cmake --build build -j"$(nproc)" --target mirefen

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
   cd build
   exec ./mirefen "$@"
fi
echo "No display found: running a short automatic session of the game under a virtual X server."
exec python3 tests/support/demo_session.py build
