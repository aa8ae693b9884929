#!/usr/bin/env bash
# Builds the image-reader fuzzers (a CMake build with RAYHEIGHT_FUZZ, clang's
# libFuzzer, ASan and UBSan) and runs each for a bounded time on a corpus
# seeded with our own small files. Any single allocation above 64 MiB counts
# as a finding, as a fault does: a small file must not make a reader reserve
# an image it cannot fill. Exits non-zero on a finding only, never on speed
# (the input that caused it is kept under $BUILD/artifacts/).
#   FUZZ_SECONDS  seconds per target (default 20)
#   FUZZ_BUILD    build directory (default build-fuzz)
#   FUZZ_CC, FUZZ_CXX  the compilers (default clang-14, clang++-14)
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH=${FUZZ_SECONDS:-20}
# A finding's report with its stack.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
BUILD=${FUZZ_BUILD:-build-fuzz}
mkdir -p "$BUILD/artifacts"

echo "building the fuzz targets in $BUILD"
# The fuzz preset, in the chosen directory and with the chosen compilers.
if ! cmake --preset fuzz -B "$BUILD" -DCMAKE_C_COMPILER="${FUZZ_CC:-clang-14}" \
    -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++-14}" >"$BUILD/configure.log" 2>&1; then
  cat "$BUILD/configure.log"
  exit 1
fi
cmake --build "$BUILD" -j2 --target tga_fuzz bmp_fuzz cursor_fuzz make_seeds >"$BUILD/build.log" 2>&1 ||
  { cat "$BUILD/build.log"; exit 1; }

for t in tga bmp cursor; do
  rm -rf "$BUILD/seeds/$t"
  mkdir -p "$BUILD/seeds/$t" "$BUILD/corpus/$t"
done
"$BUILD/bin/make_seeds" "$BUILD/seeds/tga" "$BUILD/seeds/bmp" "$BUILD/seeds/cursor"

status=0
for t in tga bmp cursor; do
  log="$BUILD/$t.log"
  if "$BUILD/bin/${t}_fuzz" -max_total_time="$SECONDS_EACH" -timeout=10 -max_len=4096 -malloc_limit_mb=64 \
      -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/${t}-" "$BUILD/corpus/$t" "$BUILD/seeds/$t" \
      >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "${t}_fuzz: ${runs:-?} executions, no finding"
  else
    echo "${t}_fuzz: FINDING (see $log and $BUILD/artifacts/)"
    tail -40 "$log"
    status=1
  fi
done
exit $status
