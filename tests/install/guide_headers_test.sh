#!/usr/bin/env bash
# docs/toolkit.md tells a first program which header to include for each
# call it shows. This holds the guide to the headers that are installed:
# every call the guide shows is in one of its header tables, and every name
# a table gives a header is declared there (or in a header of ours that it
# includes), outside comments.
#   guide_headers_test.sh SOURCE_DIR
set -euo pipefail
src=$1
guide="$src/docs/toolkit.md"
status=0
complain() {
  echo "docs/toolkit.md: $*" >&2
  status=1
}

# The source of an installed header, <dir/name.h>.
header_file() {
  local found
  found=$(ls "$src"/*/include/"$1" 2>/dev/null | head -1)
  [ -n "$found" ] && echo "$found"
}

# A header's text without comments, with that of the headers of ours it
# includes.
declarations() {
  local file=$1 inc
  sed -e 's|//.*||' "$file"
  for inc in $(sed -n -E 's@^#include <((tarvex|tvxp|tvx_base|tvx_collision)/[a-z_]+\.h)>.*@\1@p' "$file"); do
    sed -e 's|//.*||' "$(header_file "$inc")"
  done
}

table=$(sed -n '/^## Which header declares what/,/^## /p' "$guide" | grep '^| `<')
[ -n "$table" ] || complain "no table under \"Which header declares what\""
tabled=" "
while IFS='|' read -r _ header names _; do
  header=$(sed -n 's/.*`<\([^>]*\)>`.*/\1/p' <<<"$header")
  file=$(header_file "$header") || { complain "names <$header>, which is not one of the installed headers"; continue; }
  text=$(declarations "$file")
  for name in $(grep -oE '`[A-Za-z_][A-Za-z0-9_]*`' <<<"$names" | tr -d '`'); do
    grep -qw -- "$name" <<<"$text" || complain "says <$header> declares $name, which it does not"
    tabled+="$name "
  done
done <<<"$table"

# The platform's calls, from their own table's first column.
platform=$(sed -n '/^## The platform calls a program uses/,/^## /p' "$guide" | grep '^| `' |
  awk -F'|' '{ print $2 }' | grep -oE '[a-z_]+' | tr '\n' ' ')

for call in $(grep -oE '\b[A-Z][A-Z0-9_]{2,}\(' "$guide" | tr -d '(' | sort -u); do
  case "$tabled" in *" $call "*) ;; *) complain "shows $call() without naming its header in the table" ;; esac
done
for call in $(grep -oE '\btvxp::[a-z_]+' "$guide" | sed 's/tvxp:://' | sort -u); do
  case " $platform " in *" $call "*) ;; *) complain "shows tvxp::$call without naming its header" ;; esac
done

[ "$status" -eq 0 ] && echo "every call docs/toolkit.md shows has its header named, and each header declares its names"
exit "$status"
