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
cmake --build "$BUILD" -j2 --target fuzzers >"$BUILD/build.log" 2>&1 ||
  { cat "$BUILD/build.log"; exit 1; }
# The fuzz targets as fuzz/CMakeLists.txt defines them; each NAME_fuzz
# starts from the seeds make_seeds writes for NAME.
mapfile -t fuzzers <"$BUILD/fuzz/fuzzers.txt"
[ ${#fuzzers[@]} -gt 0 ] || { echo "$BUILD/fuzz/fuzzers.txt names no fuzz target" >&2; exit 1; }

rm -rf "$BUILD/seeds"
"$BUILD/bin/make_seeds" "$BUILD/seeds"

status=0
for fuzzer in "${fuzzers[@]}"; do
  t=${fuzzer%_fuzz}
  [ -d "$BUILD/seeds/$t" ] || { echo "$fuzzer: make_seeds wrote no seeds/$t" >&2; exit 1; }
  mkdir -p "$BUILD/corpus/$t"
  log="$BUILD/$t.log"
  if "$BUILD/bin/$fuzzer" -max_total_time="$SECONDS_EACH" -timeout=10 -max_len=4096 -malloc_limit_mb=64 \
      -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/${t}-" "$BUILD/corpus/$t" "$BUILD/seeds/$t" \
      >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "$fuzzer: ${runs:-?} executions, no finding"
  else
    echo "$fuzzer: FINDING (see $log and $BUILD/artifacts/)"
    tail -40 "$log"
    status=1
  fi
done
exit $status
