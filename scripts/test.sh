#!/usr/bin/env bash
# test.sh -- installs what is missing, builds everything (the game, its data archives, tools, tests
# and benchmarks) and runs the whole test suite; then runs the unit and live tests, with an hour of
# play, and the golden replays once more, in a build with AddressSanitizer, LeakSanitizer and UBSan;
# then builds the Windows game, its zip and installer, and runs its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh test
# Tests and benchmarks on by name: a build/ that play.sh configured has them off.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIREFEN_TESTS=ON -DMIREFEN_BENCHMARKS=ON \
   >/dev/null
cmake -S . -B build-asan -DMIREFEN_SANITIZE=ON -DMIREFEN_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)"

# The sanitizer build starts beside the suite at the lowest priority, on the processor time that
# the suite's waits leave over; what is left of it when the suite is done is built at the usual
# priority. It runs in a session of its own, so that it can be ended whole.
asan_targets=(unit_tests live_tests mirefen)
setsid nice -n 19 cmake --build build-asan -j"$(nproc)" --target "${asan_targets[@]}" \
   >build-asan/build.log 2>&1 &
asan_build=$!
trap 'kill -- -$asan_build 2>/dev/null || true' EXIT
ctest --test-dir build --output-on-failure -j2
kill -- -$asan_build 2>/dev/null || true
wait $asan_build || true
cmake --build build-asan -j"$(nproc)" --target "${asan_targets[@]}"

# The sanitizer pass: the unit tests, the live tests with an hour of play (180000 ticks), and the
# golden replays played back.
MIREFEN_SOAK_TICKS=180000 ctest --test-dir build-asan --output-on-failure -j2 -L 'unit|live|replay'

# The Windows game: cross-built with mingw-w64 against libraries built once into a cache, its zip
# and installer made, and its tests run under Wine.
./scripts/windows.sh --test
