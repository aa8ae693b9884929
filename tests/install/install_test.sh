#!/usr/bin/env bash
# Installs the toolkit into a scratch prefix, then builds programs out of tree
# against it: through its CMake package and through pkg-config.
#   install_test.sh SOURCE_DIR BUILD_DIR LIBDIR
# LIBDIR is the build's CMAKE_INSTALL_LIBDIR (GNUInstallDirs): lib for most
# prefixes, lib/<multiarch> for /usr, which the package test covers.
set -euo pipefail
src=$1
build=$2
libdir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$src/tests/install/build_against.sh"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
# Relocatable: the package works from wherever the prefix is moved to.
mv "$work/prefix" "$work/moved"
for file in "$libdir/libtarvex.a" "$libdir/pkgconfig/tarvex.pc" "$libdir/cmake/Tarvex/TarvexConfig.cmake"; do
  test -f "$work/moved/$file" || { echo "the install has no $file" >&2; exit 1; }
done

programs=("$src/tests/install/consumer" "$src/examples/minimal" "$src/examples/buttons")
build_against "$src" "$work/moved" "$libdir" "$work" "${programs[@]}"
echo "installed package builds: ${#programs[@]} program(s), both ways"
