#!/usr/bin/env bash
# Holds one build's battles to another's, frame by frame: for a change that is
# meant to alter nothing (a speed-up), run it with the orvtool built before the
# change and the one built after. Every battle (each mission with a builder,
# idle and on the autopilot, free battles of many sizes, types and skills, the
# demo, opaque clouds, the mission file) is run by both; their summaries and
# the number for the whole battle state after every frame (orvtool sim
# --state-hashes) must be the same, and so must the drawn frames of a few
# battles (a picture every 10 frames) and the sweep (every mission for five
# minutes of battle without a result screen: its verdicts and the state
# number at the end of each battle).
#
#   scripts/sim-oracle.sh OLD_ORVTOOL NEW_ORVTOOL [--seeds N] [--frames N] [--jobs N]
#
# Both tools must know --state-hashes (and give the sweep's state numbers).
# Defaults: seeds 1..5, 10800 frames a battle, 6 battles at a time. Exit
# status 0 when every battle agrees.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -ge 2 ] || { sed -n '2,18p' "$0" >&2; exit 2; }
old="$(realpath "$1")"
new="$(realpath "$2")"
shift 2
seeds=5 frames=10800 jobs=6
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
for t in "$old" "$new"; do
  "$t" sim --help | grep -q -- --state-hashes || { echo "$t has no --state-hashes" >&2; exit 2; }
done
apm="$(dirname "$new")/game/Append/sample1.apm"
[ -f "$apm" ] || apm="$root/build/game/Append/sample1.apm"
[ -f "$apm" ] || echo "no game/Append/sample1.apm beside $new or in build/: the mission file is left out" >&2
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# One battle a line: its name, then the arguments of orvtool sim.
{
  for m in 0 1 2 3 4 5 6 10 13 900 901 902 903 904 905 906 907 908 909 910 912 913 914 998 999; do
    for s in $(seq 1 "$seeds"); do
      echo "m$m-s$s-idle $m --seed $s"
      echo "m$m-s$s-auto $m --seed $s --autopilot"
    done
  done
  sides=("F6F3:8 ZERO21:8" "F6F3:30:1 ZERO21:30:2" "GEKKO:20:3 P38:20:4" "Ju88G:40:5 SPIT9:40:1"
         "P51D:60:2:random Bf109g:60:5:random" "F4U:120:1 HAYATE:120:1" "F6F3:120 ZERO21:120"
         "Me262A:90:4 RAIDEN:90:3" "SBD:50:2 ZERO52:50:5")
  for k in "${!sides[@]}"; do
    read -r a b <<<"${sides[$k]}"
    for s in $(seq 1 "$seeds"); do
      echo "free$k-s$s-auto 999 --seed $s --autopilot --side1 $a --side2 $b"
      echo "free$k-s$s-idle 999 --seed $s --side1 $a --side2 $b"
    done
    echo "free$k-demo 999 --seed 1 --demo --side1 $a --side2 $b"
  done
  for s in $(seq 1 "$seeds"); do
    echo "opaque-s$s 999 --seed $s --autopilot --options ABLEND=1 --side1 F6F3:60 --side2 ZERO21:60"
    echo "hard905-s$s 905 --seed $s --autopilot --options EasyMode=0"
    [ -f "$apm" ] && echo "apm-s$s 899 --seed $s --autopilot --apm $apm"
  done
} >"$tmp/battles"

# Drawn frames: a few battles, a picture every 10 frames.
cat >"$tmp/drawn" <<EOF
draw905 905 --seed 1 --autopilot --frames 1800
draw3 3 --seed 2 --autopilot --frames 1800
drawfree 999 --seed 3 --autopilot --side1 GEKKO:40:2 --side2 F6F3:40:5 --frames 1800
drawopaque 999 --seed 4 --autopilot --options ABLEND=1 --frames 1800
EOF

one() { # one NAME ARGS...: both tools, summaries and state numbers compared
  local name=$1
  shift
  for side in old new; do
    local tool=$old
    [ $side = new ] && tool=$new
    "$tool" sim "$@" --frames "$frames" --state-hashes "$tmp/$name.$side.hashes" >"$tmp/$name.$side.json" 2>&1 || true
  done
  if ! cmp -s "$tmp/$name.old.json" "$tmp/$name.new.json"; then
    echo "DIFFERS $name: summary"
  elif ! cmp -s "$tmp/$name.old.hashes" "$tmp/$name.new.hashes"; then
    echo "DIFFERS $name: state after frame $(cmp "$tmp/$name.old.hashes" "$tmp/$name.new.hashes" | sed -n 's/.*line \([0-9]*\).*/\1/p' | awk '{print $1 - 1}')"
  else
    echo "same $name $(wc -l <"$tmp/$name.new.hashes") frames"
  fi
  rm -f "$tmp/$name".*.hashes
}
drawn() { # drawn NAME ARGS...: both tools, the pictures compared
  local name=$1
  shift
  for side in old new; do
    local tool=$old
    [ $side = new ] && tool=$new
    "$tool" sim "$@" --shot-every 10 --shot-dir "$tmp/$name.$side" --state-hashes "$tmp/$name.$side.hashes" \
      >"$tmp/$name.$side.json" 2>&1 || true
  done
  if cmp -s "$tmp/$name.old.json" "$tmp/$name.new.json" && cmp -s "$tmp/$name.old.hashes" "$tmp/$name.new.hashes" &&
    diff -rq "$tmp/$name.old" "$tmp/$name.new" >/dev/null; then
    echo "same $name $(ls "$tmp/$name.new" | wc -l) pictures"
  else
    echo "DIFFERS $name: drawn frames"
  fi
  rm -rf "$tmp/$name".*
}
export -f one drawn
export old new frames tmp

{
  xargs -P "$jobs" -L 1 bash -c 'one "$@"' _ <"$tmp/battles"
  xargs -P "$jobs" -L 1 bash -c 'drawn "$@"' _ <"$tmp/drawn"
  "$old" sim --sweep --seeds 2 --frames 18000 >"$tmp/sweep.old" &
  "$new" sim --sweep --seeds 2 --frames 18000 >"$tmp/sweep.new" &
  wait || true
  if cmp -s "$tmp/sweep.old" "$tmp/sweep.new"; then echo "same sweep"; else echo "DIFFERS sweep"; fi
} | tee "$tmp/verdicts"
total=$(wc -l <"$tmp/verdicts")
bad=$(grep -c '^DIFFERS' "$tmp/verdicts" || true)
echo "$((total - bad)) of $total agree"
[ "$bad" -eq 0 ]
