#!/usr/bin/env bash
# Screenshots of every menu page, a briefing and three result screens, made by
# scripted runs of the game on the headless backend (orvtool run). With
# --window the same road is also played in the real window under Xvfb
# (needs xvfb-run, xdotool and ImageMagick's import). With --lang LANG the
# game is shown in that language (en: English; default the game's Japanese).
#
#   scripts/screens.sh [OUTDIR] [--window] [--lang LANG]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out=""
window=0
lang=""
while (($#)); do
  case "$1" in
    --window) window=1 ;;
    --lang) lang="$2"; shift ;;
    --lang=*) lang="${1#--lang=}" ;;
    *) out="$1" ;;
  esac
  shift
done
out="${out:-$root/build/screens}"
langopt=()
[[ -n "$lang" ]] && langopt=(--options "Language=$lang")
tool="$root/build/orvtool"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# The title takes confirm at frame 30; the main menu answers from frame ~122.
# The menu counts a press once, and ignores input for 6 frames after a page
# is drawn, so every press is two frames long with gaps between.
title='30-31 z'
# Main menu rows: game mode, replay, guide, aircraft data, options, exit.
# Game mode rows: campaign, missions, user missions, tutorials, demo, packs.
down() { # down N FROM: N presses of down from frame FROM, 6 frames apart
  local n=$1 f=$2
  for ((i = 0; i < n; i++)); do echo "$((f + 6 * i))-$((f + 6 * i + 1)) down"; done
}

shot() { # shot NAME FRAMES SHOTFRAME SCRIPT [orvtool run options...]
  local name=$1 frames=$2 at=$3 script=$4
  shift 4
  printf '%s\n' "$script" > "$tmp/$name.txt"
  "$tool" run --seed 7 --frames "$frames" --input "$tmp/$name.txt" --shot "$at:$out/$name.png" "${langopt[@]}" "$@" > /dev/null
  echo "$out/$name.png"
}

shot main 140 135 "$title"
shot mode 170 165 "$title
140-141 z"
shot tutorials 200 195 "$title
140-141 z
$(down 3 150)
175-176 z"
shot briefing 230 225 "$title
140-141 z
$(down 3 150)
175-176 z
195-196 z"
shot packs 200 195 "$title
140-141 z
$(down 5 150)
185-186 z"
shot user-missions 190 185 "$title
140-141 z
$(down 2 150)
170-171 z"
shot aircraft-data 200 195 "$title
$(down 3 140)
160-161 z"
shot aircraft-choice 280 275 "$title
140-141 z
$(down 5 150)
185-186 z
200-201 down
215-216 z
240-241 z
250-251 right"
shot demo-picker 240 235 "$title
140-141 z
$(down 4 150)
180-181 z
195-196 right
202-203 up
208-209 a
214-215 s"
shot options 200 195 "$title
$(down 4 140)
170-171 z"
shot guide-1 180 175 "$title
$(down 2 140)
160-161 z"
shot guide-2 200 195 "$title
$(down 2 140)
160-161 z
180-181 z"
shot exit 200 195 "$title
$(down 5 140)
180-181 z"

# Result screens. Lost: tutorial 4, whose idle pilot is shot down.
shot result-lost 1400 1350 "$title
140-141 z
$(down 3 150)
180-181 z
$(down 3 190)
215-216 z
235-236 z
260-261 z"
# Exercise: the dogfight demonstration, 2 against 2; the pilot dives into the ground.
shot result-exercise 700 650 "$title
140-141 z
$(down 4 150)
180-181 z
200-201 z
220-221 z
460-900 down"
# Won: a small mission file whose only enemy, a bomber, turns for home at once;
# the pilot then flies out of the area.
work="$tmp/won-game"
cp -r "$root/build/game" "$work"
printf '%s\r\n' '[Mission]' 'Name=帰還飛行' 'Message=#右へ飛んで空域を離脱せよ。' 'Map=海海' 'DfPlane=Zero21' \
  'Rank=2' 'reward=800' '' '[Camp1]' 'WinCond=NoEnemyBomber' 'Escape=Succeed,fail' '' '[Camp2]' \
  'WinCond=NoEnemyFighter' 'Escape=Succeed,fail' '' '[PlayerUnit]' 'Block=1' 'Sector=2' '' '[UnitSet1]' 'Camp=2' \
  'UnitName=B17E' 'Num=1' 'Block=1' 'Sector=4' 'level=0' | iconv -f UTF-8 -t CP932 > "$work/Append/0won.apm"
shot result-won 1500 1420 "$title
140-141 z
$(down 2 150)
170-171 z
185-186 down
200-201 z
220-221 z" --dir "$work" --trace "$tmp/won.jsonl"
# Lost over the same bright sky: the pilot dives into the sea.
shot result-lost-bright 600 590 "$title
140-141 z
$(down 2 150)
170-171 z
185-186 down
200-201 z
220-221 z
440-1000 down" --dir "$work"

# The campaign: a new pilot dives into the sea in the first mission (the result
# screen shows the pilot's balance), then the pilot choice, the campaigns and
# the missions of the same pilot in the same folder.
camp="$tmp/campaign-game"
cp -r "$root/build/game" "$camp"
shot result-campaign 760 560 "$title
140-141 z
150-151 z
165-166 z
180-181 z
195-196 z
210-211 z
225-226 z
440-700 down
700-701 z" --dir "$camp" --work "$tmp/campaign-run"
shot pilots 170 165 "$title
140-141 z
150-151 z" --dir "$tmp/campaign-run"
shot campaigns 185 180 "$title
140-141 z
150-151 z
165-166 z" --dir "$tmp/campaign-run"
shot campaign-missions 200 195 "$title
140-141 z
150-151 z
165-166 z
180-181 z" --dir "$tmp/campaign-run"

if ((window)); then
  "$root/scripts/window-screens.sh" "$out"
fi
