# Sourced by install_test.sh and package_test.sh: builds programs out of tree
# against an installed toolkit, through its CMake package and through
# pkg-config, and checks that each way found that install and no other copy
# (say, a libtarvex-dev on the machine itself), and that each way hands the
# program the rounding options the toolkit's inline kernels are built with.

# has_rounding_options FLAGS WHERE OPTION...: fails unless FLAGS (words on
# one line or more) hold every OPTION.
has_rounding_options() {
  local flags option where=$2
  flags=" $(tr '\n' ' ' <<<"$1") "
  shift 2
  for option in "$@"; do
    case "$flags" in
      *" $option "*) ;;
      *) echo "$where lack $option" >&2; return 1 ;;
    esac
  done
}

#   build_against SOURCE_DIR PREFIX LIBDIR WORK_DIR PROGRAM_DIR...
# LIBDIR is the build's CMAKE_INSTALL_LIBDIR, relative to PREFIX: lib, or
# lib/<multiarch> for an install into /usr.
build_against() {
  local src=$1 prefix=$2 libdir=$3 work=$4
  shift 4
  local dir name found
  for dir in "$@"; do
    name=$(basename "$dir")
    echo "== $name through find_package(Tarvex)"
    cmake -S "$src/tests/install/consumer" -B "$work/cmake-$name" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCONSUMER_SOURCES="$dir" >/dev/null
    found=$(sed -n 's/^Tarvex_DIR:PATH=//p' "$work/cmake-$name/CMakeCache.txt")
    if [ "$found" != "$prefix/$libdir/cmake/Tarvex" ]; then
      echo "find_package(Tarvex) took $found, not $prefix/$libdir/cmake/Tarvex" >&2
      return 1
    fi
    cmake --build "$work/cmake-$name" -j 2 >/dev/null
    test -x "$work/cmake-$name/consumer"
    has_rounding_options "$(cat "$work/cmake-$name/CMakeFiles/consumer.dir/flags.make")" \
      "the CMake package's compile options" -ffp-contract=off -fno-fast-math

    echo "== $name through pkg-config"
    found=$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --variable=pcfiledir tarvex)
    if [ "$(cd "$found" && pwd -P)" != "$(cd "$prefix/$libdir/pkgconfig" && pwd -P)" ]; then
      echo "pkg-config took tarvex.pc from $found, not $prefix/$libdir/pkgconfig" >&2
      return 1
    fi
    has_rounding_options "$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --cflags tarvex)" \
      "tarvex.pc's Cflags" -ffp-contract=off
    # shellcheck disable=SC2046
    g++ -std=c++20 "$dir/main.cpp" $(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --cflags --libs tarvex) \
      -o "$work/pc-$name"
    test -x "$work/pc-$name"
  done
}
