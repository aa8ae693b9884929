#!/usr/bin/env bash
# Input latency of the demo as a user meets it: presents paced to the display
# (vblank_mode unset), a 200-move left drag at 1,000 moves a second through
# XTest, then Escape; and D held for six seconds at a 50 Hz repeat rate,
# alone and with a 1,000 Hz drag, then Escape. Prints the medians over
# several runs of
#   drag: last move to the first presented frame that shows its final angle
#   exit: Escape to the end of the process, after the drag, after the held
#         key, and after the held key with the drag
# Goals: drag at most two frames (33 ms at 60 Hz), each exit at most 100 ms.
# Uses the X display in DISPLAY, or starts its own Xvfb.
#   bench/latency/latency.sh BUILD_DIR [RUNS] [--ask]
# BUILD_DIR is a build with RAYHEIGHT_BENCH (preset plain), which holds the
# demo, the driver and the probe. --ask answers the start-up question with a
# key instead of --windowed.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-5}
ask=${3:-}
source "$(dirname "$0")/../../scripts/common.sh"
need_bench_build "$build" bin/rayheight bin/latency_driver lib/camera_probe.so
driver=$build/bin/latency_driver
probe=$build/lib/camera_probe.so
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
[ -n "${DISPLAY:-}" ] || start_xvfb "$work/xvfb.log"

: >"$work/runs.txt"
: >"$work/held.txt"
: >"$work/held-drag.txt"
for i in $(seq "$runs"); do
  "$driver" "$build/bin/rayheight" "$probe" "$work" $ask >>"$work/runs.txt"
  "$driver" "$build/bin/rayheight" "$probe" "$work" --held-key >>"$work/held.txt"
  "$driver" "$build/bin/rayheight" "$probe" "$work" --held-key-drag >>"$work/held-drag.txt"
done
drag=$(cut -d' ' -f1 "$work/runs.txt" | median)
exit_us=$(cut -d' ' -f2 "$work/runs.txt" | median)
held=$(median <"$work/held.txt")
held_drag=$(median <"$work/held-drag.txt")
printf 'runs: %s\n' "$(tr '\n' ';' <"$work/runs.txt")"
printf 'held key: %s\n' "$(tr '\n' ';' <"$work/held.txt")"
printf 'held key with a drag: %s\n' "$(tr '\n' ';' <"$work/held-drag.txt")"
awk -v d="$drag" -v e="$exit_us" -v h="$held" -v hd="$held_drag" 'BEGIN {
  printf "drag: last move to the frame that shows it           %8.1f ms  (goal <= 33.3 ms)\n", d / 1000
  printf "exit: Escape to the end of the process               %8.1f ms  (goal <= 100 ms)\n", e / 1000
  printf "exit after D held 6 s at 50 Hz                      %8.1f ms  (goal <= 100 ms)\n", h / 1000
  printf "exit after D held 6 s at 50 Hz with a 1,000 Hz drag  %8.1f ms  (goal <= 100 ms)\n", hd / 1000
}'
