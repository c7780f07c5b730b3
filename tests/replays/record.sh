#!/usr/bin/env bash
# Records the replay corpus anew with the built orvtool: one battle of every
# tutorial, every campaign mission and the free battle, at most two minutes of
# battle time each (7200 frames; the sim stops there, or earlier when the battle
# is left), on the autopilot or flown by a script, and three more: tutorial 1
# flown with the buttons, the free battle with opaque clouds, and a mission file.
# The seeds are the ones of 1..30 whose battles last longest.
#
# Run it only when a change alters the game's behaviour on purpose; commit the
# new files with that change and say in its message why they changed.
#
#   tests/replays/record.sh [BUILD_DIR]        (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
tool="$build/orvtool"
out="$root/tests/replays"
[ -x "$tool" ] || { echo "no orvtool in $build: build the game first" >&2; exit 2; }

record() {
  local file=$1
  shift
  "$tool" sim "$@" --frames 7200 --record "$out/$file" >/dev/null
  echo "$file $(grep -E '^(Frames|End)=' "$out/$file" | tr '\n' ' ')"
}

circle=(--input "$out/circle.txt")
easy=(--options EasyMode=0)
record m000.orvrep 0 --seed 7 "${circle[@]}"
record m001.orvrep 1 --seed 1 --autopilot
record m002.orvrep 2 --seed 1 --autopilot
record m003.orvrep 3 --seed 28 --autopilot
record m004.orvrep 4 --seed 6 "${circle[@]}"
record m005.orvrep 5 --seed 1 --autopilot
record m006.orvrep 6 --seed 15 --autopilot
record m900.orvrep 900 --seed 2 --autopilot
record m901.orvrep 901 --seed 1 --autopilot
record m902.orvrep 902 --seed 9 --autopilot "${easy[@]}"
record m903.orvrep 903 --seed 1 --autopilot
record m904.orvrep 904 --seed 10 --autopilot
record m905.orvrep 905 --seed 4 --autopilot
record m906.orvrep 906 --seed 13 --autopilot "${easy[@]}"
record m907.orvrep 907 --seed 12 --autopilot "${easy[@]}"
record m908.orvrep 908 --seed 16 --autopilot "${easy[@]}"
record m909.orvrep 909 --seed 9 --autopilot
record m910.orvrep 910 --seed 28 --autopilot
record m912.orvrep 912 --seed 9 --autopilot "${easy[@]}"
record m913.orvrep 913 --seed 2 --autopilot
record m914.orvrep 914 --seed 7 --autopilot
record m999.orvrep 999 --seed 5 "${circle[@]}"
record m000-flown.orvrep 0 --seed 2 --input "$out/flying.txt"
record m999-opaque.orvrep 999 --seed 4 --autopilot --options ABLEND=1
record m899-sample1.orvrep 899 --seed 4 --autopilot --apm "$build/game/Append/sample1.apm"
