#!/usr/bin/env bash
# Pictures for the README, taken from the real programs under a private Xvfb:
# the demo with its debug view on, and the buttons example.
#   scripts/screenshots.sh [BUILD_DIR]   (default build; writes docs/*.png)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
build=$(cd "${1:-build}" && pwd)
out=$PWD/docs
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work/xvfb.log"
unset vblank_mode  # paced presents, as a user sees them

# Pixels of the debug view's grass-probe columns, (0.5, 0, 0) unlit.
debug_pixels() {
  convert "$1" -fuzz 3% -fill black +opaque 'rgb(128,0,0)' -fill white -opaque 'rgb(128,0,0)' \
    -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

save() {  # window id, file
  import -window "$1" "$work/shot.png"
  convert "$work/shot.png" -strip -colors 160 -define png:compression-level=9 "$out/$2"
}

(cd "$build/bin" && exec ./rayheight --windowed) &
demo_pid=$!
pids+=($demo_pid)
demo=$(xdotool search --sync --name '^Rilevamento dell altezza')
sleep 1
# Z switches the debug view once per press.
xdotool key --window "$demo" z
sleep 0.3
import -window "$demo" "$work/try.png"
[ "$(debug_pixels "$work/try.png")" -gt 50 ] || { echo "screenshots: the debug view did not come on" >&2; exit 1; }
save "$demo" rayheight-debug.png
# NOTE: xdotool sends the release to the window after the press, and the
# program may have ended on the press and taken its window with it: the
# release then fails with BadWindow, which is no failure here.
xdotool key --window "$demo" Escape || true
wait "$demo_pid"

(cd "$build/bin" && exec ./tarvex-buttons) &
buttons_pid=$!
pids+=($buttons_pid)
buttons=$(xdotool search --sync --name '^Tarvex buttons$')
sleep 1
save "$buttons" tarvex-buttons.png
xdotool key --window "$buttons" Escape || true
wait "$buttons_pid"
ls -l "$out"/*.png
