#!/usr/bin/env bash
# fuzz_replays.sh -- builds the replay reader's fuzz target with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) and fuzzes it, starting from the corpus kept in
# fuzz/corpus/replays and the golden replays of tests/data/replays as seeds; what reaches new code
# is added to the corpus.
# Usage: scripts/fuzz_replays.sh [seconds=60] [work folder=build/fuzz_replays]; 0 seconds replays
# the corpus and the seeds once (the test suite does).
# Fails on any crash, leak or hang, on a refusal that does not say why, or on a replay the reader
# takes that does not read back the same once written out again.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz_common.sh
seconds=${1:-60}
work=${2:-build/fuzz_replays}
mkdir -p "$work/seeds"

clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
   -Isrc fuzz/replay_fuzz.cpp src/shell/replay.cpp src/shell/files.cpp src/shell/files_linux.cpp \
   -o "$work/replay_fuzz"

cp tests/data/replays/*.mfr "$work/seeds/"
run_fuzzer "$work/replay_fuzz" fuzz/corpus/replays "$work/seeds" "$seconds" "$work" -max_len=8192
