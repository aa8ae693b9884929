#!/usr/bin/env bash
# scripts/common.sh is the one list of the Debian packages the scripts
# install. This holds the other places that name packages to it: the
# README's table (one row a list, the same names in the same order) and the
# configure-time checks (cmake/requirements.cmake's rayheight_need), each of
# which must name a package of the list for its part.
#   package_lists_test.sh SOURCE_DIR
set -euo pipefail
src=$1
source "$src/scripts/common.sh"

status=0
complain() {
  echo "$*" >&2
  status=1
}

# The README row of each list, found by what its middle column asks for it by.
declare -A row_key=(
  [RUNTIME_PACKAGES]='always'
  [TEST_PACKAGES]='RAYHEIGHT_TESTS'
  [BENCH_PACKAGES]='RAYHEIGHT_BENCH'
  [FUZZ_PACKAGES]='RAYHEIGHT_FUZZ'
  [DOCS_PACKAGES]='RAYHEIGHT_DOCS'
  [DEB_PACKAGES]='cpack'
)
lists=$(sed -n 's/^\([A-Z_]*_PACKAGES\)=.*/\1/p' "$src/scripts/common.sh")
table=$(sed -n '/^## Debian packages and build options/,/^## /p' "$src/README.md" | grep '^| ' | tail -n +2)
[ "$(wc -l <<<"$table")" -eq "$(wc -w <<<"$lists")" ] ||
  complain "README: the table has $(wc -l <<<"$table") rows for $(wc -w <<<"$lists") lists in scripts/common.sh"
for list in $lists; do
  key=${row_key[$list]:-}
  [ -n "$key" ] || { complain "scripts/common.sh: $list has no row in this test's map"; continue; }
  row=$(awk -F'|' -v key="$key" 'index($3, key) { print $4 }' <<<"$table")
  readme=$(tr -d '`' <<<"$row" | xargs)
  script=$(xargs <<<"${!list}")
  [ "$readme" = "$script" ] || complain "README's row '$key' lists [$readme], scripts/common.sh's $list [$script]"
done

# rayheight_need(<found> <part> <package> "<what>"), one call a line.
declare -A list_of_part=(
  ['"The build"']=RUNTIME_PACKAGES
  [RAYHEIGHT_TESTS]=TEST_PACKAGES
  [RAYHEIGHT_BENCH]=BENCH_PACKAGES
  [RAYHEIGHT_FUZZ]=FUZZ_PACKAGES
  [RAYHEIGHT_DOCS]=DOCS_PACKAGES
)
checks=0
while IFS= read -r line; do
  call=$(sed -n 's/.*rayheight_need(\([A-Za-z0-9_]*\) \("The build"\|[A-Z_]*\) \([a-z0-9.+-]*\) .*/\2 \3/p' <<<"$line")
  [ -n "$call" ] || { complain "cannot read the check: $line"; continue; }
  part=${call% *}
  package=${call##* }
  list=${list_of_part[$part]:-}
  [ -n "$list" ] || { complain "a check for the unknown part $part: $line"; continue; }
  case " ${!list} " in
    *" $package "*) checks=$((checks + 1)) ;;
    *) complain "${line%%:*}: $part needs $package, which scripts/common.sh's $list does not install" ;;
  esac
done < <(cd "$src" && grep -rn --exclude-dir='build*' --exclude-dir=.git --include=CMakeLists.txt --include='*.cmake' \
  '^ *rayheight_need(' .)
[ "$checks" -gt 0 ] || complain "found no rayheight_need checks"

[ "$status" -eq 0 ] && echo "the README's table and $checks configure checks agree with scripts/common.sh"
exit "$status"
