# Shared by demo.sh and test.sh and the benchmark scripts: the Debian
# packages the project needs, the build, and an X server for the tests.

# The one list of the Debian packages the scripts install, by the part of
# the build that needs them; the README's table lists the same, and
# tests/install/package_lists_test.sh holds the two together.
# A plain build (the libraries, the demo, the examples, the tools) and a run
# of the demo.
RUNTIME_PACKAGES="cmake g++ make pkg-config libgl-dev libglx-dev libopengl-dev libglu1-mesa-dev libgl1-mesa-dri \
libglx-mesa0 libx11-dev libxext-dev libxcursor-dev libxrandr-dev libpixman-1-dev"
# RAYHEIGHT_TESTS, the X server test.sh runs them under, and the desktops
# the end-to-end tests run on: window managers and a nested compositor.
TEST_PACKAGES="libgtest-dev libxtst-dev xvfb xauth openbox icewm xfwm4 fluxbox mutter dbus-daemon weston xwayland"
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
# not the one the tests measure, hence -s. The server's output goes to
# XVFB_LOG; a server that cannot start fails the command.
XVFB_LOG=${XVFB_LOG:-${TMPDIR:-/tmp}/rayheight-xvfb.log}
with_display() {
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
  else
    xvfb-run -a -e "$XVFB_LOG" -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
  fi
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
