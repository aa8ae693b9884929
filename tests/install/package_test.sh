#!/usr/bin/env bash
# Makes the two Debian packages from a build of the package preset, checks
# them with lintian and by their contents, unpacks them into a scratch root
# (they are never installed on the machine) and uses them from there as their
# users would: programs built against libtarvex-dev through CMake and
# pkg-config, and the demo started from / with its textures found.
#   package_test.sh SOURCE_DIR BUILD_DIR
# Needs an X display for the demo's run (test.sh provides one).
set -euo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$(mktemp -d)
demo_pid=
cleanup() {
  if [ -n "$demo_pid" ] && kill -0 "$demo_pid" 2>/dev/null; then kill "$demo_pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
source "$src/tests/install/build_against.sh"
source "$src/scripts/common.sh"

fail() {
  echo "package test: $*" >&2
  exit 1
}
[ -n "${DISPLAY:-}" ] || fail "no X display: run it under Xvfb (./test.sh does)"

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$prefix" = /usr ] || fail "$build is configured for $prefix, not /usr (cmake --preset package)"
[ "$libdir" = "lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)" ] ||
  fail "the libraries would go to $libdir, not Debian's multiarch directory"

echo "== making the packages"
(cd "$build" && cpack -G DEB -B "$work/debs" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
programs_deb="$work/debs/rayheight_${version}_${arch}.deb"
dev_deb="$work/debs/libtarvex-dev_${version}_${arch}.deb"
[ "$(ls "$work/debs"/*.deb | wc -l)" -eq 2 ] && [ -f "$programs_deb" ] && [ -f "$dev_deb" ] ||
  fail "expected rayheight and libtarvex-dev $version, got: $(cd "$work/debs" && ls ./*.deb)"

echo "== lintian"
# Errors and warnings both fail: the README says there are none.
lintian_status=0
lintian --fail-on error,warning "$programs_deb" "$dev_deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
# NOTE: lintian run as root (test.sh is, to install packages) says so on
# standard error; that line is not about the packages.
grep -v 'running with root privileges' "$work/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian found errors or warnings (above)"

echo "== control fields"
field() { dpkg-deb -f "$1" "$2"; }
for deb in "$programs_deb" "$dev_deb"; do
  [ "$(field "$deb" Version)" = "$version" ] || fail "$(basename "$deb"): version $(field "$deb" Version)"
  # A summary and an extended description of at least a paragraph.
  [ "$(field "$deb" Description | wc -l)" -ge 4 ] || fail "$(basename "$deb") has no extended description"
done
# The demo's dependencies come from its binaries: the C++ runtime and the X
# and GL libraries it loads.
for needed in libc6 libstdc++6 libx11-6 libglu1-mesa; do
  field "$programs_deb" Depends | tr ',' '\n' | grep -q "^ *$needed\b" ||
    fail "rayheight does not depend on $needed: $(field "$programs_deb" Depends)"
done
# libtarvex-dev's are the -dev packages its users link, each one the build
# itself needed.
for dep in $(field "$dev_deb" Depends | tr -d ','); do
  case " $RUNTIME_PACKAGES " in
    *" $dep "*) ;;
    *) fail "libtarvex-dev depends on $dep, which scripts/common.sh does not install for the build" ;;
  esac
done
for needed in libx11-dev libgl-dev libglu1-mesa-dev libpixman-1-dev; do
  field "$dev_deb" Depends | tr ',' '\n' | grep -qx " *$needed" ||
    fail "libtarvex-dev does not depend on $needed: $(field "$dev_deb" Depends)"
done

echo "== contents"
files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort; }
files "$programs_deb" >"$work/programs.files"
files "$dev_deb" >"$work/dev.files"
sort >"$work/programs.expected" <<EOF
usr/bin/rayheight
usr/bin/rayheight-trace
usr/share/applications/rayheight.desktop
usr/share/doc/rayheight/changelog.gz
usr/share/doc/rayheight/copyright
usr/share/icons/hicolor/128x128/apps/rayheight.png
usr/share/icons/hicolor/32x32/apps/rayheight.png
usr/share/icons/hicolor/48x48/apps/rayheight.png
usr/share/icons/hicolor/64x64/apps/rayheight.png
usr/share/man/man1/rayheight-trace.1.gz
usr/share/man/man1/rayheight.1.gz
usr/share/rayheight/erba01.tga
usr/share/rayheight/stoneblocks.bmp
usr/share/rayheight/wall02.bmp
EOF
diff -u "$work/programs.expected" "$work/programs.files" || fail "rayheight's files differ from the list above"
# The library package: every public header of the four modules, the four
# libraries, the CMake package and the pkg-config file, and nothing else.
{
  for module in base platform collision toolkit; do
    (cd "$src/$module/include" && find . -name '*.h' | sed "s|^\./|usr/include/|")
  done
  for lib in tarvex tvx_base tvx_collision tvx_platform; do echo "usr/$libdir/lib$lib.a"; done
  for cfg in TarvexConfig TarvexConfigVersion TarvexTargets TarvexTargets-relwithdebinfo; do
    echo "usr/$libdir/cmake/Tarvex/$cfg.cmake"
  done
  echo "usr/$libdir/pkgconfig/tarvex.pc"
  echo usr/share/doc/libtarvex-dev/changelog.gz
  echo usr/share/doc/libtarvex-dev/copyright
} | sort >"$work/dev.expected"
diff -u "$work/dev.expected" "$work/dev.files" || fail "libtarvex-dev's files differ from the list above"

root="$work/root"
dpkg-deb -x "$programs_deb" "$root"
dpkg-deb -x "$dev_deb" "$root"

for pkg in rayheight libtarvex-dev; do
  copyright="$root/usr/share/doc/$pkg/copyright"
  grep -q '^License: Expat$' "$copyright" && grep -q '^Copyright: 20[0-9][0-9] the rayheight authors$' "$copyright" ||
    fail "$pkg's copyright file does not give the MIT (Expat) licence of the rayheight authors"
  [ "$(zcat "$root/usr/share/doc/$pkg/changelog.gz" | dpkg-parsechangelog -l - -S Version)" = "$version" ] ||
    fail "$pkg's changelog does not start at $version"
done

echo "== desktop entry and icons"
entry="$root/usr/share/applications/rayheight.desktop"
desktop-file-validate "$entry"
grep -qx 'Icon=rayheight' "$entry" || fail "the desktop entry names another icon"
for action in windowed fullscreen; do
  sed -n "/^\[Desktop Action $action\]/,/^\[/p" "$entry" | grep -qx "Exec=rayheight --$action" ||
    fail "the desktop entry has no $action action starting rayheight --$action"
done
for icon in "$root"/usr/share/icons/hicolor/*/apps/rayheight.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  # Drawn at the size of its directory, transparent in the corner, opaque in the middle.
  [ "$(identify -format '%wx%h' "$icon")" = "$size" ] || fail "$icon is not $size"
  n=${size%x*}
  corner=$(convert "$icon" -format '%[fx:int(255*p{0,0}.a)]' info:)
  middle=$(convert "$icon" -format "%[fx:int(255*p{$((n / 2)),$((n / 2))}.a)]" info:)
  [ "$corner" -eq 0 ] && [ "$middle" -eq 255 ] || fail "$icon: alpha $corner in the corner, $middle in the middle"
done

echo "== manual pages"
for program in rayheight rayheight-trace; do
  page="$root/usr/share/man/man1/$program.1.gz"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/$program.txt")
  [ -z "$warnings" ] || fail "$program.1: $warnings"
  grep -q '^EXIT STATUS' "$work/$program.txt" || fail "$program.1 has no EXIT STATUS"
  # Every option that --help lists is in the page.
  for option in $("$root/usr/bin/$program" --help | grep -oE '(^|[ [|])--?[a-z][a-z-]*' | tr -d ' [|' | sort -u); do
    grep -qe "$option" "$work/$program.txt" || fail "$program.1 does not describe $option"
  done
done

echo "== building against the unpacked libtarvex-dev"
build_against "$src" "$root/usr" "$libdir" "$work" "$src/tests/install/consumer" "$src/examples/minimal"

echo "== the unpacked programs, started from /"
cd /
"$root/usr/bin/rayheight" --help >"$work/help.txt"
grep -q -- '--windowed' "$work/help.txt" || fail "rayheight --help does not list --windowed"
[ "$("$root/usr/bin/rayheight-trace" 'W*3' | wc -l)" -eq 4 ] || fail "rayheight-trace did not trace three frames"

vblank_mode=0 "$root/usr/bin/rayheight" --windowed 2>"$work/demo.err" &
demo_pid=$!
title='^Rilevamento dell altezza tramite intersezioni con i raggi'
window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -1) ||
  fail "the demo's window did not appear: $(cat "$work/demo.err")"
sleep 0.5
# The ground in front of the ball is brick-red only when the wall texture loaded.
pixel=$(import -window "$window" -crop 1x1+400+503 -depth 8 txt:- | sed -n 's/^0,0: *(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p')
read -r r g b <<<"$pixel" || true
[ -n "${b:-}" ] || fail "could not read the demo's pixel"
r=${r%.*} g=${g%.*} b=${b%.*}
[ "$r" -gt $((g + 30)) ] && [ "$r" -gt $((b + 30)) ] ||
  fail "the ground under the ball is ($r, $g, $b), not brick: the textures were not found from /"
if grep -q 'not found' "$work/demo.err"; then fail "$(cat "$work/demo.err")"; fi
# The demo takes the keyboard when its window maps; with --sync this waits
# until the server says the window has it, so that Escape goes nowhere else.
xdotool windowfocus --sync "$window"
xdotool key Escape
status=0
timeout 10 tail --pid="$demo_pid" -f /dev/null || fail "the demo did not end on Escape"
wait "$demo_pid" || status=$?
demo_pid=
[ "$status" -eq 0 ] || fail "the demo ended with status $status: $(cat "$work/demo.err")"
echo "packages: rayheight and libtarvex-dev $version, lintian clean, built against and run from the unpacked root"
