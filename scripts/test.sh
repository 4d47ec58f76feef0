#!/usr/bin/env bash
# test.sh -- installs what is missing, builds everything (the game, its data archives, tools, tests
# and benchmarks) and runs the whole test suite; then runs the unit and live tests, with an hour of
# play, and the golden replays once more, in a build with AddressSanitizer, LeakSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh test
# Tests and benchmarks on by name: a build/ that play.sh configured has them off.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIREFEN_TESTS=ON -DMIREFEN_BENCHMARKS=ON \
   >/dev/null
cmake -S . -B build-asan -DMIREFEN_SANITIZE=ON -DMIREFEN_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)"

# The sanitizer build takes, at the lowest priority, the processor time that the suite leaves
# over while its programs wait on their X servers, timers and each other.
# In a session of its own, so that a failing suite ends the whole build with it.
setsid nice -n 19 cmake --build build-asan -j"$(nproc)" --target unit_tests live_tests mirefen \
   >build-asan/build.log 2>&1 &
asan_build=$!
trap 'kill -- -$asan_build 2>/dev/null || true' EXIT
ctest --test-dir build --output-on-failure -j2
wait $asan_build || { cat build-asan/build.log; exit 1; }

# The sanitizer pass: the unit tests, the live tests with an hour of play (180000 ticks), and the
# golden replays played back.
MIREFEN_SOAK_TICKS=180000 ctest --test-dir build-asan --output-on-failure -j2 -L 'unit|live|replay'
