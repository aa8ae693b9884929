#!/usr/bin/env bash
# The demo draws the same GL call stream on Wayland as on X: its set-up call
# for call, and every frame one of the frames the X run drew. Each run is
# traced (apitrace) for a few seconds of the windowed demo, then ended with
# Escape; window-system calls (GLX, EGL) are left out and the presents split
# the frames.
#   gl_stream_test.sh DEMO_BINARY
# Runs under the suite's X server (DISPLAY), in which it nests a weston.
set -euo pipefail
demo=$1
: "${DISPLAY:?no X display: run the tests under Xvfb (./test.sh does)}"
work=$(mktemp -d)
runtime=$work/runtime
mkdir -m 700 "$runtime"
weston_pid=
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

command -v apitrace >/dev/null || { echo "apitrace is not installed" >&2; exit 1; }

# Call lines without the window system's calls, pointers blanked out; each
# present becomes a frame mark.
normalise() {
  apitrace dump --color=never --call-nos=no "$1" |
    sed -E -e '/^\/\//d' -e '/^$/d' -e 's/^(glXSwapBuffers|eglSwapBuffers)\(.*/@FRAME/' -e '/^(glX|egl)/d' \
      -e 's/0x[0-9a-f]{6,}/PTR/g'
}

# The set-up (what comes before the first present) and the distinct frames
# (a digest a frame; the last, cut short by Escape, is left out).
split_stream() {
  local stream=$1 out=$2
  awk -v setup="$out.setup" -v frames="$out.frames" '
    /^@FRAME$/ { if (started) { print cur > frames "." n; n++ } started = 1; cur = ""; next }
    { if (!started) print > setup; else cur = cur $0 "\n" }
  ' "$stream"
  for f in "$out".frames.*; do md5sum <"$f" | cut -d' ' -f1; done | sort -u >"$out.distinct"
  rm -f "$out".frames.*
}

run_x() {
  (cd "$(dirname "$demo")" && exec env -u WAYLAND_DISPLAY TARVEX_PLATFORM=x11 apitrace trace -o "$work/x.trace" \
    "$demo" --windowed) >"$work/x.log" 2>&1 &
  local pid=$!
  local win
  win=$(timeout 20 xdotool search --sync --name '^Rilevamento dell altezza' | head -1)
  [ -n "$win" ] || { kill "$pid"; echo "the demo's window did not show on X" >&2; return 1; }
  sleep 3
  xdotool windowfocus --sync "$win" key --window "$win" Escape || true
  wait "$pid"
}

run_wayland() {
  XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --shell=kiosk-shell.so --socket=gl-stream \
    --width=800 --height=600 --use-pixman >"$work/weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 100); do [ -S "$runtime/gl-stream" ] && break; sleep 0.1; done
  [ -S "$runtime/gl-stream" ] || { echo "weston did not start:" >&2; tail "$work/weston.log" >&2; exit 1; }
  local output
  output=$(timeout 10 xdotool search --sync --name '^Weston Compositor' | head -1)
  (cd "$(dirname "$demo")" && exec env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=gl-stream \
    TARVEX_PLATFORM=wayland apitrace trace --api egl -o "$work/w.trace" "$demo" --windowed) >"$work/w.log" 2>&1 &
  local pid=$!
  sleep 4
  # The compositor's keyboard follows the pointer into its window.
  xdotool mousemove --window "$output" 400 300 key --window "$output" Escape
  wait "$pid"
}

run_x || { echo "the demo on X failed:" >&2; cat "$work/x.log" >&2; exit 1; }
run_wayland || { echo "the demo on Wayland failed:" >&2; cat "$work/w.log" >&2; exit 1; }
normalise "$work/x.trace" >"$work/x.stream"
normalise "$work/w.trace" >"$work/w.stream"
split_stream "$work/x.stream" "$work/x"
split_stream "$work/w.stream" "$work/w"

status=0
if ! cmp -s "$work/x.setup" "$work/w.setup"; then
  echo "the set-up differs (X, then Wayland):" >&2
  diff "$work/x.setup" "$work/w.setup" | head -20 >&2
  status=1
fi
[ -s "$work/w.distinct" ] || { echo "the Wayland run drew no frame" >&2; status=1; }
if [ -n "$(comm -13 "$work/x.distinct" "$work/w.distinct")" ]; then
  echo "the Wayland run drew $(comm -13 "$work/x.distinct" "$work/w.distinct" | wc -l) frames the X run did not" >&2
  status=1
fi
echo "set-up: $(wc -l <"$work/x.setup") calls; distinct frames: X $(wc -l <"$work/x.distinct"), Wayland $(wc -l <"$work/w.distinct")"
exit $status
