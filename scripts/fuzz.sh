#!/usr/bin/env bash
# fuzz.sh -- builds the Ogg Vorbis decoder's fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and fuzzes it, starting from the corpus kept in fuzz/corpus/ogg and
# seeds of our own encoded tones; what reaches new code is added to fuzz/corpus/ogg.
# Usage: scripts/fuzz.sh [seconds=60] [work folder=build/fuzz]; 0 seconds replays the corpus and
# the seeds once (the test suite does). Fails on any crash, leak or hang.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz_common.sh
seconds=${1:-60}
work=${2:-build/fuzz}
mkdir -p "$work/seeds"

clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
   -Isrc fuzz/ogg_fuzz.cpp src/sound/ogg_stream.cpp \
   $(pkg-config --cflags --libs allegro vorbisfile) -o "$work/ogg_fuzz"

# Seeds: a fifth of a second of tone, mono and stereo at 22050 Hz, and the two chained.
tone() {
   python3 -c "
import math, struct, sys
channels = $1
frames = [struct.pack('<h', int(12000 * math.sin(2 * math.pi * (440 + 220 * c) * i / 22050)))
          for i in range(4410) for c in range(channels)]
sys.stdout.buffer.write(b''.join(frames))"
}
tone 1 | oggenc -Q -r -B 16 -C 1 -R 22050 -q 0 -s 1 -o "$work/seeds/mono.ogg" -
tone 2 | oggenc -Q -r -B 16 -C 2 -R 22050 -q 0 -s 2 -o "$work/seeds/stereo.ogg" -
cat "$work/seeds/mono.ogg" "$work/seeds/stereo.ogg" > "$work/seeds/chained.ogg"

# The libraries have no frame pointers: only the slow unwinder sees through them to the
# suppressed caller.
ASAN_OPTIONS=fast_unwind_on_malloc=0 LSAN_OPTIONS=suppressions=fuzz/lsan.supp:print_suppressions=0 \
   run_fuzzer "$work/ogg_fuzz" fuzz/corpus/ogg "$work/seeds" "$seconds" "$work"
