#!/usr/bin/env bash
# soak.sh -- plays the game for a long time under AddressSanitizer, LeakSanitizer and UBSan: a
# restless player walks, pauses, quits, dies and starts again on the real archives, timer,
# keyboard and mixer (under a virtual X server). Fails on any fault, leak, or an actor list that
# outgrows the rules. Usage: scripts/soak.sh [ticks=180000] (50 ticks a second: 180000 is an hour)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh test
cmake -S . -B build-asan -DMIREFEN_SANITIZE=ON -DMIREFEN_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j"$(nproc)" --target live_tests
MIREFEN_SOAK_TICKS=${1:-180000} ctest --test-dir build-asan --output-on-failure -L live
