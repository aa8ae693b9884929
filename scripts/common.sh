# Shared by demo.sh and test.sh, the benchmark scripts and
# scripts/screenshots.sh: the Debian packages the project needs, the build,
# X servers of the scripts' own, and the median the benchmarks report.

# The one list of the Debian packages the scripts install, by the part of
# the build that needs them; the README's table lists the same, and
# tests/install/package_lists_test.sh holds the two together.
# A plain build (the libraries, the demo, the examples, the tools) and a run
# of the demo.
RUNTIME_PACKAGES="cmake g++ make pkg-config libgl-dev libglx-dev libopengl-dev libglu1-mesa-dev libgl1-mesa-dri \
libglx-mesa0 libx11-dev libxext-dev libxcursor-dev libxrandr-dev libpixman-1-dev libwayland-dev wayland-protocols \
libxkbcommon-dev libegl-dev libegl1-mesa-dev libdecor-0-dev libdecor-0-plugin-1-cairo libfreetype-dev libfontconfig-dev fonts-dejavu-core"
# RAYHEIGHT_TESTS, the X server test.sh runs them under, and the desktops
# the end-to-end tests run on: window managers and a nested compositor.
TEST_PACKAGES="libgtest-dev libxtst-dev xvfb xauth openbox icewm xfwm4 fluxbox mutter dbus-daemon weston xwayland apitrace"
# RAYHEIGHT_BENCH: the benchmarks and the latency and start-up scripts' helpers.
BENCH_PACKAGES="libbenchmark-dev libglm-dev libxtst-dev"
# RAYHEIGHT_FUZZ (fuzz/run.sh).
FUZZ_PACKAGES="clang-14 libclang-rt-14-dev"
# RAYHEIGHT_DOCS.
DOCS_PACKAGES="doxygen"
# The Debian packages (cpack) and their test, which also drives the unpacked
# demo and reads its window back.
DEB_PACKAGES="dpkg-dev lintian desktop-file-utils xdotool imagemagick"

# Installs what is missing when run as root; otherwise prints the one
# install line and fails.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

# Configures and builds one of the flavours in CMakePresets.json; further
# arguments go to the configure step.
build_preset() {
  local preset=$1
  shift
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
}

# Runs a command under a private X server when there is no display: xvfb-run
# -a takes a free display number with an authority file of its own and stops
# the server when the command ends. Its default screen (640x480, 8 bits) is
# not the one the tests measure, hence -s.
# NOTE: Xvfb resets itself whenever its last client disconnects and closes
# every connection made while it does: between two tests nobody is
# connected, so the next one could fail to connect for nothing; -noreset
# keeps the server as it is. The server's output goes to XVFB_LOG; a server
# that cannot start fails the command.
XVFB_LOG=${XVFB_LOG:-${TMPDIR:-/tmp}/rayheight-xvfb.log}
with_display() {
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
  else
    xvfb-run -a -e "$XVFB_LOG" -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" "$@"
  fi
}

# Starts a private Xvfb (the tests' screen) for a script that needs a server
# of its own, and exports its DISPLAY. The server picks a free display itself
# and writes its number once it takes connections (-displayfd): nothing to
# probe, nothing to race with other servers starting at the same time. Its
# output goes to the file LOG; stop_xvfb stops it.
#   start_xvfb LOG
XVFB_PID=
start_xvfb() {
  local log=$1 fd n= i
  # The server writes the number into a pipe that this shell holds open for
  # reading and writing, so a server that dies first leaves no end of file
  # to end the read: the wait asks whether it still runs, for 30 s at most.
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$log" 2>&1 &
  XVFB_PID=$!
  for ((i = 0; i < 300; i++)); do
    read -r -t 0.1 -u "$fd" n && break
    n=
    kill -0 "$XVFB_PID" 2>/dev/null || break
  done
  exec {fd}<&-
  if [ -z "$n" ]; then
    echo "Xvfb did not start:" >&2
    cat "$log" >&2
    return 1
  fi
  export DISPLAY=":$n"
}
stop_xvfb() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  XVFB_PID=
}

# For the benchmark scripts: exits, naming the build to make, unless the
# build directory BUILD holds every FILE (a path inside it).
#   need_bench_build BUILD FILE...
need_bench_build() {
  local build=$1 file
  shift
  for file in "$@"; do
    [ -e "$build/$file" ] || { echo "no $build/$file: build $build with RAYHEIGHT_BENCH (preset plain)" >&2; exit 1; }
  done
}

# The median of the numbers on standard input, one a line; of an even count,
# the lower of the two middle ones.
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
