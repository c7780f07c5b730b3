#!/usr/bin/env bash
# Listens to the sound mix a player hears. Plays the mission 905 raid from its
# replay (tests/replays/m905.orvrep) in the real window under Xvfb, three
# times at once, with SDL's disk audio driver writing what the mixer puts out
# (S16 stereo, 44.1 kHz): at the default options (SeVol 2, music on), with the
# music off (BGMVol=1) and with the effects off (SeVol=0). The same battle is
# run headless by orvtool to learn which sound was asked for on which channel
# in which frame, and tools/mixprobe plays a channel take-over and a doubled
# gun burst through the window backend alone. Then prints the mix's figures
# (scripts/mix-measure.py):
# loudness by BS.1770 (K-weighted), samples at full scale, sounds taken over,
# the largest sample step, and the level of each role.
#
#   scripts/mix-check.sh [BUILD_DIR] [OUT_DIR]     (default: build, BUILD_DIR/mix-check)
#
# Needs xvfb-run, xdotool, and Debian's /usr/bin/python3 with numpy and scipy.
set -euo pipefail

if [[ "${1:-}" == "--capture" ]]; then
  root="$(cd "$(dirname "$0")/.." && pwd)"
  build="$2" out="$3" name="$4" seconds="$5"
  shift 5
  game="$(mktemp -d)"
  trap 'if [[ -n "${pid:-}" ]]; then kill "$pid" 2> /dev/null || true; fi; rm -rf "$game"' EXIT
  cp -r "$build/game/." "$game"
  mkdir -p "$game/replay"
  cp "$root/tests/replays/m905.orvrep" "$game/replay/"
  { echo "[OPTION]"; printf '%s\n' "$@"; } > "$game/Options.orv"
  raw="$out/$name.raw"
  rm -f "$raw"
  cd "$game"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" ./orvanta --window > "$out/$name.log" 2>&1 &
  pid=$!
  for _ in $(seq 50); do
    xdotool search --name Orvanta > /dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 1
  press() {
    xdotool keydown "$1"
    sleep 0.12
    xdotool keyup "$1"
    sleep 0.3
  }
  press z      # title
  sleep 2.5
  press Down   # main menu: the replay list
  press z
  sleep 1
  press Down   # row 1: the replay
  xdotool keydown z
  # Where the capture stands when the replay is chosen: the battle's sounds
  # are placed from here by the headless run's frame numbers.
  stat -c %s "$raw" > "$out/$name.launch"
  sleep 0.12
  xdotool keyup z
  sleep $((seconds + 6))
  kill "$pid"
  wait "$pid" 2> /dev/null || true
  exit 0
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="${2:-$build/mix-check}"
seconds=62  # of battle, from the end of the wipe into it
mkdir -p "$out"
out="$(cd "$out" && pwd)"
for t in xvfb-run xdotool; do
  command -v "$t" > /dev/null || { echo "mix-check: $t is missing (apt-get install xvfb xdotool)" >&2; exit 2; }
done
/usr/bin/python3 -c 'import numpy, scipy' 2> /dev/null || { echo "mix-check: /usr/bin/python3 needs numpy and scipy (apt-get install python3-numpy python3-scipy)" >&2; exit 2; }
[[ -x "$build/game/orvanta" && -x "$build/orvtool" ]] || { echo "mix-check: build the game first ($build)" >&2; exit 2; }

# One capture in the real window: a copy of the game folder with the replay in
# its list and the options given, played through the menus by key presses.
capture() { # capture NAME OPTION-LINES...
  local name="$1"
  shift
  xvfb-run -a -s '-screen 0 1280x1024x24' "$0" --capture "$build" "$out" "$name" "$seconds" "$@"
}

echo "mix-check: the battle headless, for its sound calls"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game/replay"
cp "$root/tests/replays/m905.orvrep" "$work/game/replay/"
# The same presses as in the window: title, the replay list, its first replay.
printf '30 z\n140 down\n+10 z\n+10 down\n+10 z\n' > "$work/keys.txt"
"$build/orvtool" run --dir "$build/game" --input "$work/keys.txt" --frames $((180 + 240 + seconds * 60)) --work "$work/game" \
  --no-draw --trace "$out/battle.jsonl" > /dev/null

# The window backend's sound alone, in real time: a take-over and a doubled
# gun burst, with nothing else sounding (tools/mixprobe).
if [[ -x "$build/mixprobe" ]]; then
  echo "mix-check: a take-over and a doubled burst through the window backend"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/probe.raw" "$build/mixprobe" "$build/game" \
    > "$out/probe.txt" 2> "$out/probe.log"
fi

echo "mix-check: three captures in the real window (about $((seconds + 12)) s)"
capture defaults "SeVol=2" "BGMVol=0" &
capture music-off "SeVol=2" "BGMVol=1" &
capture effects-off "SeVol=0" "BGMVol=0" &
wait

/usr/bin/python3 "$root/scripts/mix-measure.py" --out "$out" --game "$build/game" --seconds "$seconds"
