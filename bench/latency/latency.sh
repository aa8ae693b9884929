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
#   bench/latency/latency.sh BUILD_DIR [RUNS] [--ask | --wayland]
# BUILD_DIR is a build with RAYHEIGHT_BENCH (preset plain), which holds the
# demo, the driver and the probe. --ask answers the start-up question with a
# key instead of --windowed. --wayland runs the demo natively on Wayland, as
# the client of a weston of the script's own nested in the X display (its X11
# backend, kiosk-shell, one 800x600 output drawn by pixman, keys repeated at
# 50 Hz after 250 ms as on X), driven through weston's window.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-5}
ask=${3:-}
wayland=
on=
if [ "$ask" = --wayland ]; then
  ask=
  wayland=1
fi
source "$(dirname "$0")/../../scripts/common.sh"
need_bench_build "$build" bin/rayheight bin/latency_driver lib/camera_probe.so
driver=$build/bin/latency_driver
probe=$build/lib/camera_probe.so
work=$(mktemp -d)
weston_pid=
stop_weston() {
  # Its process group: weston and the helpers it started.
  if [ -n "$weston_pid" ]; then kill -- "-$weston_pid" 2>/dev/null || true; fi
  weston_pid=
}
trap 'stop_weston; stop_xvfb; rm -rf "$work"' EXIT
[ -n "${DISPLAY:-}" ] || start_xvfb "$work/xvfb.log"

# Starts weston in the X display, listening in a runtime directory of the
# script's own, and gives the driver its output's X window.
start_weston() {
  local runtime=$work/runtime socket=rayheight-latency-$$ i window=
  command -v weston >/dev/null || { echo "--wayland needs weston: install the Debian package weston" >&2; exit 1; }
  mkdir -m 0700 "$runtime"
  # The X run holds D at xset r rate 250 50; weston's client repeats a held
  # key itself, at the rate and after the delay weston announces.
  printf '[keyboard]\nrepeat-rate=50\nrepeat-delay=250\n' >"$work/weston.ini"
  set -m
  env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET XDG_RUNTIME_DIR="$runtime" \
    weston --backend=x11-backend.so --shell=kiosk-shell.so --socket="$socket" --width=800 --height=600 \
    --use-pixman --idle-time=0 --config="$work/weston.ini" </dev/null >"$work/weston.log" 2>&1 &
  weston_pid=$!
  set +m
  # NOTE: weston's X11 backend names its output's X window only in its log
  # ("x11 output 800x600, window id N").
  for ((i = 0; i < 1000; i++)); do
    window=$(sed -n 's/.*window id \([0-9][0-9]*\).*/\1/p' "$work/weston.log" | head -n 1)
    [ -S "$runtime/$socket" ] && [ -n "$window" ] && break
    window=
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.01
  done
  if [ -z "$window" ]; then
    echo "weston did not start; its log ends:" >&2
    tail -n 20 "$work/weston.log" >&2
    exit 1
  fi
  export WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$runtime
  on="--wayland $window"
  echo "natively on Wayland: $(weston --version), nested in $DISPLAY"
}
[ -z "$wayland" ] || start_weston

: >"$work/runs.txt"
: >"$work/held.txt"
: >"$work/held-drag.txt"
for i in $(seq "$runs"); do
  "$driver" "$build/bin/rayheight" "$probe" "$work" $ask $on >>"$work/runs.txt"
  "$driver" "$build/bin/rayheight" "$probe" "$work" --held-key $on >>"$work/held.txt"
  "$driver" "$build/bin/rayheight" "$probe" "$work" --held-key-drag $on >>"$work/held-drag.txt"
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
