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
# Z toggles the debug view once per frame while it is held: hold it until a
# picture shows the view on.
shown=0
for hold in 0.03 0.05 0.07 0.02 0.04 0.06 0.08 0.05 0.03 0.09; do
  xdotool keydown --window "$demo" z; sleep "$hold"; xdotool keyup --window "$demo" z
  sleep 0.3
  import -window "$demo" "$work/try.png"
  if [ "$(debug_pixels "$work/try.png")" -gt 50 ]; then shown=1; break; fi
done
[ "$shown" = 1 ] || { echo "screenshots: the debug view did not come on" >&2; exit 1; }
save "$demo" rayheight-debug.png
xdotool key --window "$demo" Escape
wait "$demo_pid"

(cd "$build/bin" && exec ./tarvex-buttons) &
buttons_pid=$!
pids+=($buttons_pid)
buttons=$(xdotool search --sync --name '^Tarvex buttons$')
sleep 1
save "$buttons" tarvex-buttons.png
xdotool key --window "$buttons" Escape
wait "$buttons_pid"
ls -l "$out"/*.png
