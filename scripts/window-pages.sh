#!/usr/bin/env bash
# Plays the game in the real window under Xvfb, keys by xdotool, and saves a
# screenshot of the window at each of these places:
#
#   guide-1.png, guide-2.png      the screen guide: the instruments and the controls, the battlefield
#   options.png                   the options page, its choices in columns
#   landing-1.png, landing-2.png  tutorial 1: taken off, turned and landed again; stopped on the runway
#   ceiling-1..3.png              the demonstration flown by the player (Ctrl on side A), climbing
#                                 to the ceiling: the aircraft among the instruments, the panel
#                                 see-through around it
#   replay-list.png               the replay list with the two battles
#   playback.png                  the demonstration played back, "リプレイ" and its keys in the corner
#   replay-list-again.png         cancel (X) in the playback: back on the list
#   pilots.png                    the pilot page with a name being typed (Return, then letters)
#   campaigns.png, missions.png   the campaign pages with the new pilot's name, and their titles
#
# Needs xvfb-run, xdotool and ImageMagick's import; the game built in build/.
#
#   scripts/window-pages.sh [OUTDIR]        (default: build/screens)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/screens}"
mkdir -p "$out"
for t in xvfb-run xdotool import; do
  command -v "$t" > /dev/null || { echo "window-pages: $t is missing (apt-get install xvfb xdotool imagemagick)" >&2; exit 2; }
done
if [[ -z "${ORV_IN_XVFB:-}" ]]; then
  ORV_IN_XVFB=1 exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$out"
fi

# A copy of the game folder, so that the run writes nothing into the build:
# automatic recording on (each battle kept as a replay of its own), no window kept.
game="$(mktemp -d)"
trap 'kill "${pid:-0}" 2> /dev/null || true; wait 2> /dev/null || true; rm -rf "$game"' EXIT
cp -r "$root/build/game/." "$game"
cd "$game"
rm -f Options.orv Pilot.orv
rm -rf replay
printf '[OPTION]\r\nAutoRec=0\r\n' > Options.orv

source "$root/scripts/xkeys.sh"
shot() {
  sleep "${2:-0.5}"
  import -window "$(window)" "$out/window-$1.png"
  echo "$out/window-$1.png"
}

SDL_AUDIODRIVER=dummy ./orvanta --window > "$out/window-pages.log" 2>&1 &
pid=$!
sleep 3
press z # title
sleep 2.5

# Main menu rows: game mode, replay, guide, aircraft data, options, exit.
presses Down 2
press z
shot guide-1
press z
shot guide-2
press z # back to the main menu, row 0
presses Down 4
press z
shot options
press x

# Tutorial 1 in its first aircraft, the Ki-27: take off to the right, turn
# back and glide down onto the runway again. The aircraft waits on the field
# until a key is held, so only the keys' own timing counts: 23 frames right, 3
# more pulling up, 41 left, 16 down (found with orvtool sim 0 --plane TYPE97,
# and landing on the runway with each of these two frames longer or shorter).
press z
presses Down 3
press z # tutorials
press z # tutorial 1: the briefing
press z # the aircraft choice
press z # launch
sleep 5
xdotool keydown Right
sleep 0.383
xdotool keydown Up
sleep 0.05
xdotool keyup Up keyup Right keydown Left
sleep 0.683
xdotool keydown Down keyup Left
sleep 0.267
xdotool keyup Down
shot landing-1 0.8
shot landing-2 1.8
xdotool key F5
sleep 2.5

# The demonstration, flown by the player: Ctrl held on side A's confirm.
press z
presses Down 4
press z
xdotool keydown ctrl keydown z
sleep 0.12
xdotool keyup z keyup ctrl
sleep 0.4
press z # side B: launch
sleep 5
xdotool keydown Up keydown Right
shot ceiling-1 5.5
shot ceiling-2 0.7
shot ceiling-3 0.7
xdotool keyup Up keyup Right
xdotool key F5
sleep 2.5

# The replay list: the demonstration (newest) and the tutorial.
press Down
press z
shot replay-list
press Down
press z
sleep 5
shot playback 1
press x
shot replay-list-again 2.5

# The campaign: a pilot with a typed name.
press x # the main menu
press z
press z # campaign: the pilot page
press Return
press BackSpace
xdotool type --delay 150 '坂井三郎 Ace'
shot pilots 0.5
press Return
shot campaigns
press z
shot missions
kill "$pid"
wait "$pid" 2> /dev/null || true
echo "the pilot kept: $(iconv -f cp932 -t utf-8 Pilot.orv | grep '^Name=')"
