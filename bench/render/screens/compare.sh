#!/bin/sh
# Screenshots of home, a chapter menu, the game screen mid-drag and with its hint button shaking, and the
# result dialog taken with two builds of the program, compared pixel by pixel: a change to drawing must leave
# what the player sees as it was.
#   bench/render/screens/compare.sh BEFORE_PROGRAM AFTER_PROGRAM COMPARE_PROGRAM
set -eu
before=$1 after=$2 compare=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for script in "$here"/*.txt; do
  name=$(basename "$script" .txt)
  args=$(sed -n 's/^# args://p' "$script")
  for side in before after; do
    program=$before
    [ "$side" = after ] && program=$after
    mkdir -p "$work/$side"
    sed "s#OUT#$work/$side#" "$script" > "$work/$name.$side.txt"
    # shellcheck disable=SC2086
    "$program" --headless --data-dir "$work/data-$side-$name" --date 2026-12-23 --seed 1 $args \
      --script "$work/$name.$side.txt" > /dev/null 2>&1
  done
  "$compare" "$work/before/$name.png" "$work/after/$name.png" || status=1
done
exit $status
