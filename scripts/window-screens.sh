#!/usr/bin/env bash
# Plays the menus in the real window under Xvfb and saves a screenshot of the
# window on every page: title, main menu, game mode, tutorials, briefing,
# aircraft choice, battle, back to the menu, mission packs, aircraft data,
# demo picker, options, guide, exit. Needs xvfb-run, xdotool and ImageMagick.
#
#   scripts/window-screens.sh [OUTDIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/screens}"
mkdir -p "$out"
for t in xvfb-run xdotool import; do
  command -v "$t" > /dev/null || { echo "window-screens: $t is missing (apt-get install xvfb xdotool imagemagick)" >&2; exit 2; }
done

if [[ -z "${ORV_IN_XVFB:-}" ]]; then
  ORV_IN_XVFB=1 exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$out"
fi

# A copy of the game folder, so that the run writes nothing into the build.
game="$(mktemp -d)"
trap 'kill "${pid:-0}" 2> /dev/null || true; rm -rf "$game"' EXIT
cp -r "$root/build/game/." "$game"
cd "$game"
SDL_AUDIODRIVER=dummy ./orvanta > "$out/window.log" 2>&1 &
pid=$!
sleep 3

# Keys are held for a few frames: the game samples its keys once a frame.
press() {
  xdotool keydown "$1"
  sleep 0.12
  xdotool keyup "$1"
  sleep 0.3
}
presses() { # presses KEY N
  for ((i = 0; i < $2; i++)); do press "$1"; done
}
shot() {
  sleep "${2:-0.5}"
  local w
  w="$(xdotool search --name Orvanta | tail -1)"
  import -window "$w" "$out/window-$1.png"
  echo "$out/window-$1.png"
}

# The screen-mode dialog: the second button plays in a window.
xdotool key Tab
sleep 0.3
xdotool key Return
shot title 3
press z
shot main 2.5
press z
shot mode
presses Down 3
press z
shot tutorials
press z
shot briefing
press z
shot aircraft-choice
press z
shot battle 5
xdotool key F5
shot menu-again 3
press z
presses Down 5
press z
shot packs
press x
press x
presses Down 3
press z
shot aircraft-data
press Right
shot aircraft-data-next 1
press x
press z
presses Down 4
press z
shot demo-picker
press x
press x
presses Down 4
press z
shot options
press x
presses Down 2
press z
shot guide-1
press z
shot guide-2
press z
presses Down 5
press z
shot exit
press z
sleep 1
if kill -0 "$pid" 2> /dev/null; then
  echo "window-screens: the game did not end from the exit page" >&2
  exit 1
fi
echo "the game ended from the exit page; options written: $(grep -c = "$game/Options.orv") keys"
