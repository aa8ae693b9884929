#!/usr/bin/env bash
# The whole frame natively on Wayland: the demo's frame and the same picture
# drawn by plain GL calls (BM_DemoFrame, BM_PlainFrame), both in the
# toolkit's EGL window on one headless weston, presents unpaced, as the X
# pair is measured in its GLX window.
#   bench/frame_wayland.sh BUILD_DIR [REPETITIONS]
set -euo pipefail
build=$(cd "$1" && pwd)
reps=${2:-5}
source "$(dirname "$0")/../scripts/common.sh"
need_bench_build "$build" bin/rayheight-bench
work=$(mktemp -d)
chmod 700 "$work"
weston_pid=
trap '[ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null; rm -rf "$work"' EXIT
XDG_RUNTIME_DIR=$work weston --backend=headless-backend.so --shell=kiosk-shell.so --socket=frame-bench \
  --width=800 --height=600 --use-pixman >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [ -S "$work/frame-bench" ] && break; sleep 0.1; done
[ -S "$work/frame-bench" ] || { echo "weston did not start:" >&2; tail "$work/weston.log" >&2; exit 1; }
env -u DISPLAY XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=frame-bench TARVEX_PLATFORM=wayland \
  "$build/bin/rayheight-bench" --benchmark_filter='BM_(Demo|Plain)Frame/' --benchmark_repetitions="$reps" \
  --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true
