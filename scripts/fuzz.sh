#!/usr/bin/env bash
# Short fuzzing runs of the file readers (SNA, Z80, TAP, TZX, CSW, ZRC) under AddressSanitizer and
# UndefinedBehaviorSanitizer: builds build/fuzz with clang, seeds each target with a few valid
# files and runs it for a bounded time. Fails on any crash, hang or leak.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(pwd)/build/fuzz"
seconds=${KROVEL_FUZZ_SECONDS:-30}

# Debug: with the sanitizers, the optimiser takes many minutes over the instruction loop.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKROVEL_FUZZ=ON -DKROVEL_TESTS=OFF -DKROVEL_BENCH=OFF -DKROVEL_SANITIZE=address,undefined >/dev/null
cmake --build "$build" --target fuzz_sna fuzz_z80 fuzz_tap fuzz_tzx fuzz_csw fuzz_zrc

# Seeds: the shapes each reader knows, so the runs start past the first checks.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{sna,z80,tap,tzx,csw,zrc}
printf '\x00\x3f\x00\x40' >"$seeds/sna/48k"
printf '\x01\x3f\x00\x40' >"$seeds/sna/128k"
# version 1, compressed; version 2 with one block; version 3 128K with two blocks
printf '\x00\x12\xc5\x34\x12\x78\x56\x00\x80\x00\x80\x3f\x15\x20\xbc\x9a\x11\x22\x33\x44\x55\x66\x77\x28\x01\xfd\x02\xdd\x01\x01\x01\x41\xed\xed\x03\x42\xed\x43' >"$seeds/z80/v1"
{ printf '\x01\x12\xc5\x34\x12\x78\x56\x00\x00\x00\x80\x3f\x15\x00\xbc\x9a\x11\x22\x33\x44\x55\x66\x77\x28\x01\xfd\x02\xdd\x01\x01\x01'
  printf '\x17\x00\x23\x81\x00'; head -c 20 /dev/zero; printf '\x04\x00\x08\xed\xed\x10\x55'; } >"$seeds/z80/v2"
{ printf '\x00\x12\xc5\x34\x12\x78\x56\x00\x00\x00\x80\x3f\x15\x00\xbc\x9a\x11\x22\x33\x44\x55\x66\x77\x28\x01\xfd\x02\xdd\x01\x01\x01'
  printf '\x36\x00\x23\x81\x04\x1b'; head -c 50 /dev/zero; printf '\x04\x00\x03\xed\xed\x10\x55\xff\xff\x0a\x01\x02'; } >"$seeds/z80/v3"
printf '\x00\x00\x80\x05\x00\x03\x13\x00\x00\x00hello     \x0d\x00\x0a\x00\x0d\x00\x1e\x07\x00\xff\x01\x02\x03\x04\x05\xfe' >"$seeds/tap/two-blocks"
# TZX and CSW seeds without their signatures (the targets put them in front): a standard block, a
# loop of pulses, a jump; CSW 2 Z-RLE and CSW 1 RLE.
printf '\x10\x64\x00\x05\x00\xff\x01\x02\x03\xff\x24\x02\x00\x13\x02\x64\x00\xc8\x00\x25\x23\x01\x00\x20\x00\x00' >"$seeds/tzx/blocks"
{ printf '\x02\x00\x44\xac\x00\x00\x03\x00\x00\x00\x02\x01\x00'; head -c 16 /dev/zero; printf '\x78\x9c\xe3\xe1\x61\x05\x00\x00\x44\x00\x1e'; } >"$seeds/csw/v2"
printf '\x01\x01\x44\xac\x01\x00\x00\x00\x00\x0c\x0c\x00\x10\x27\x00\x00\x05' >"$seeds/csw/v1"
printf 'SP\x00\x00\x00\x00\x00\x00d\x01\x00\x00\x00\x01\x00\x00\x01\x02\x00\x00' >"$seeds/zrc/plain"
printf 'SP\x00\x00\x00\x00\x00\x00d\x00\x01\x0a\x66\x00\x2e\x00\x7a\x00\x72\x00\x63\x00\x00\x01\x00\x00' >"$seeds/zrc/names-itself"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in sna z80 tap tzx csw zrc; do
  echo "fuzzing $target for ${seconds}s"
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  (cd "$build" && "bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=70000 -print_final_stats=0 "corpus/$target" "seeds/$target" 2>"$build/fuzz_$target.log") || {
    tail -n 60 "$build/fuzz_$target.log"
    echo "fuzz_$target failed; see $build/fuzz_$target.log" >&2
    exit 1
  }
  grep -E "^#[0-9]+.*DONE|Done [0-9]+ runs" "$build/fuzz_$target.log" | tail -n 1 || true
done
echo "fuzzing passed"
