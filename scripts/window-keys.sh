#!/usr/bin/env bash
# The controls page and the battle pause in the real window, under Xvfb and
# the openbox window manager: J is assigned as the fire key on the controls
# page (操作設定), tutorial 1 is flown with it (Z, no longer the fire key,
# fires nothing), the battle is paused with P (the picture stays as it is and
# the sound stops) and goes on with P, then paused by another window taking
# the keyboard, and gone on with P once the game's window is chosen again;
# the exit page saves the key in Options.orv. Screenshots of every step go to
# OUTDIR (default build/screens/keys-*.png); the sound the game made is kept
# as OUTDIR/keys-sound.wav. Fails when a check fails.
#
#   scripts/window-keys.sh [OUTDIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build/screens}" && cd "${1:-$root/build/screens}" && pwd)"
for t in xvfb-run xdotool import compare openbox xmessage sox; do
  command -v "$t" > /dev/null || { echo "window-keys: $t is missing" >&2; exit 2; }
done
if [[ -z "${ORV_IN_XVFB:-}" ]]; then
  ORV_IN_XVFB=1 exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$out"
fi

fail() {
  echo "window-keys: $*" >&2
  exit 1
}

# A copy of the game folder, so that the run writes nothing into the build.
game="$(mktemp -d)"
pid="" msg="" wm=""
# Only the processes started here, each by its own id.
cleanup() {
  for p in "$pid" "$msg" "$wm"; do
    if [[ -n "$p" ]]; then kill "$p" 2> /dev/null || true; fi
  done
  wait 2> /dev/null || true
  rm -rf "$game"
}
trap cleanup EXIT
cp -r "$root/build/game/." "$game"
cd "$game"
rm -f Options.orv

openbox > /dev/null 2>&1 &
wm=$!
sleep 1
# The sound goes to a file, in real time, as the sound card would play it
# (44100 Hz, 16-bit stereo).
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$game/sound.raw" ./orvanta --window > "$out/keys-window.log" 2>&1 &
pid=$!

# Keys are held for a few frames: the game samples its keys once a frame,
# and after drawing a page it reads none for a tenth of a second (longer on
# a busy machine).
PRESS_HOLD=0.15 PRESS_GAP=0.6
source "$root/scripts/xkeys.sh"
for ((i = 0; i < 60; i++)); do
  [[ -n "$(window)" ]] && break
  kill -0 "$pid" 2> /dev/null || fail "the game ended at start (see $out/keys-window.log)"
  sleep 0.5
done
[[ -n "$(window)" ]] || fail "the game's window did not come up"
sleep 2
hold() { # hold KEY SECONDS
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
  sleep 0.2
}
shot() {
  sleep "${2:-0.5}"
  local w
  w="$(window)"
  [[ -n "$w" ]] || fail "the game's window is gone"
  import -window "$w" "$out/keys-$1.png"
  echo "$out/keys-$1.png"
}
# Pixels that differ between two screenshots, optionally only in a region (WxH+X+Y).
differ() { compare -metric AE "$1${3:+[$3]}" "$2${3:+[$3]}" null: 2>&1 || true; }
# Bytes of sound written so far.
sound_at() { stat -c %s "$game/sound.raw"; }

press z # title
sleep 2.5
presses Down 4
press z # オプション
presses Down 7
shot options # the last row, 操作設定, with its help line
press z
shot page # the controls page
press z
shot listening 0.3 # row 決定・機銃, キー１: waiting for the new key
press j
shot assigned # J in キー１ of 決定・機銃
press x
press x
# Z confirms nothing now: J does, in the menus too.
press z
press j # ゲームモード
presses Down 3
press j # チュートリアル
press j # tutorial 1
press j # briefing
press j # aircraft choice: launch
sleep 5 # the engine, the countdown and the wipe
shot battle
# Off the runway: full speed ahead, then a climb.
hold Right 3
xdotool keydown Right keydown Up
sleep 0.8
xdotool keyup Up keyup Right
shot airborne
# The rounds left, "80/80" on the HUD panel.
rounds=25x18+42+40
xdotool keydown z
shot z-held 1.2 # Z is no fire key now
xdotool keyup z
sleep 0.3
[[ "$(differ "$out/keys-airborne.png" "$out/keys-z-held.png" $rounds)" == 0 ]] || fail "Z still fires"
xdotool keydown j
shot j-held 1.2 # J fires
xdotool keyup j
sleep 0.3
[[ "$(differ "$out/keys-z-held.png" "$out/keys-j-held.png" $rounds)" != 0 ]] || fail "J does not fire"
echo "in the battle: Z fires no round, J does"

press p
shot pause 0.5
paused_at="$(sound_at)"
shot pause-later 2
paused_until="$(sound_at)"
[[ "$(differ "$out/keys-pause.png" "$out/keys-pause-later.png")" == 0 ]] ||
  fail "the paused picture changed in two seconds"
echo "paused: the picture stays the same for two seconds"
press p
shot going-on 1
[[ "$(differ "$out/keys-pause-later.png" "$out/keys-going-on.png")" != 0 ]] || fail "P did not go on"
echo "P again: the battle goes on"

# Another window takes the keyboard: the battle pauses by itself.
xmessage -geometry +20+20 'another window' &
msg=$!
sleep 1.5
shot focus-lost 0.5
shot focus-lost-later 1.5
[[ "$(differ "$out/keys-focus-lost.png" "$out/keys-focus-lost-later.png")" == 0 ]] ||
  fail "the battle did not stop when another window took the keyboard"
kill "$msg"
wait "$msg" 2> /dev/null || true
msg=""
xdotool windowactivate --sync "$(window)" > /dev/null 2>&1 || true
shot focus-back 1
# The battle under the words has not moved: only the line saying how to go on changed.
[[ "$(differ "$out/keys-focus-lost.png" "$out/keys-focus-back.png" 640x180+0+0)" == 0 ]] ||
  fail "the battle moved while its window was away"
echo "the window lost the keyboard: the battle stood still, and still stands back in the window"
press p
shot focus-going-on 1
[[ "$(differ "$out/keys-focus-back.png" "$out/keys-focus-going-on.png")" != 0 ]] || fail "P did not go on"
echo "P: the battle goes on"

xdotool key F5
sleep 3
presses Down 5
press j # 終了
press j # はい
for ((i = 0; i < 20 && $(kill -0 "$pid" 2> /dev/null && echo 1 || echo 0); i++)); do sleep 0.5; done
kill -0 "$pid" 2> /dev/null && fail "the game did not end from the exit page"
pid=""
tr -d '\r' < Options.orv | grep -qx 'Confirm=J,Space' || fail "the exit page did not save the key: $(cat Options.orv)"
echo "saved: $(tr -d '\r' < Options.orv | grep -x 'Confirm=J,Space')"

# The sound of the pause: silent, where the battle before it was not. A
# quarter of a second is left out at each end for the sound card's buffer.
rate=$((44100 * 4))
sox -t raw -r 44100 -e signed -b 16 -c 2 sound.raw "$out/keys-sound.wav"
level() { # level FROM_BYTE BYTES: the largest sample, 0..1
  sox -t raw -r 44100 -e signed -b 16 -c 2 sound.raw -n trim "$(($1 / 4))s" "$(($2 / 4))s" stat 2>&1 |
    awk '/Maximum amplitude/ { print $3 }'
}
quiet="$(level $((paused_at + rate / 4)) $((paused_until - paused_at - rate / 2)))"
before="$(level $((paused_at - 3 * rate)) $((2 * rate)))"
echo "sound: largest sample $before in the two seconds before the pause, $quiet in the pause"
awk -v q="$quiet" 'BEGIN { exit !(q == 0) }' || fail "the pause is not silent ($quiet)"
awk -v b="$before" 'BEGIN { exit !(b > 0.01) }' || fail "the battle before the pause made no sound ($before)"
echo "window-keys: all checks passed"
