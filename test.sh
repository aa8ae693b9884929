#!/usr/bin/env bash
# Builds everything and runs every test, under Xvfb when there is no display:
# both test suites and the fuzzers run under the one server.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

# The display tests run on the X server; those on Wayland start a compositor
# of their own. Run from a Wayland desktop, the programs the tests start
# would otherwise take the desktop's compositor.
unset WAYLAND_DISPLAY
ensure_packages $RUNTIME_PACKAGES $TEST_PACKAGES $BENCH_PACKAGES $FUZZ_PACKAGES $DOCS_PACKAGES $DEB_PACKAGES
if [ -z "${DISPLAY:-}" ]; then
  # The display tests fail without a server, never skip; a server that
  # cannot be started fails the run here.
  with_display bash "./$(basename "$0")" "$@"
  exit
fi

# The reference pages, first because they take seconds: Doxygen over the
# public headers, in a build directory of their own (build-docs) that builds
# the docs target only. Any public name without a comment, or any malformed
# comment, fails the run. Doxygen needs no display.
build_preset docs

build_preset plain
# Presents unpaced in tests (the preset sets vblank_mode=0): one test of the
# pacing sets its own value.
ctest --preset plain

# The two Debian packages, from a build of their own (preset package, in
# build-deb/, installed into /usr with the libraries in lib/<multiarch>):
# lintian, their contents, programs built against the unpacked
# libtarvex-dev, and the unpacked demo run from /. Nothing is installed on
# the machine.
build_preset package
bash tests/install/package_test.sh . build-deb

# The same suite built with AddressSanitizer, UBSan and LeakSanitizer: any
# report fails the run (the preset sets the sanitizers' options).
build_preset sanitize
ctest --preset sanitize

# The image readers under libFuzzer with AddressSanitizer and UBSan, bounded in time.
bash fuzz/run.sh
