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
# The user missions, the first file, its briefing, launch.
first_file="$title
140-141 z
$(down 2 150)
170-171 z
185-186 down
200-201 z
220-221 z"
shot result-won 1500 1420 "$first_file" --dir "$work" --trace "$tmp/won.jsonl"
# Lost over the same bright sky: the pilot dives into the sea.
shot result-lost-bright 600 590 "$first_file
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

# The title; a campaign mission's briefing (pack 1, row 1) and a mission
# file's (the first of the list); a battle with its messages (the Battle of
# Britain, pack 2 row 2, flown by the autopilot); the replay list with the
# campaign's battle in it.
shot title 20 15 ""
shot briefing-campaign 240 235 "$title
140-141 z
$(down 5 150)
185-186 z
200-201 down
215-216 z"
shot briefing-file 230 225 "$title
140-141 z
$(down 2 150)
170-171 z
185-186 down
200-201 z"
battle="$title
140-141 z
$(down 5 150)
185-186 z
200-201 z
215-216 down
230-231 down
245-246 z
265-266 z
285-286 z"
# The frame a little after the first message line of the battle.
printf '%s\n' "$battle" > "$tmp/battle.txt"
"$tool" run --seed 7 --frames 2400 --input "$tmp/battle.txt" --autopilot --no-draw --trace "$tmp/battle.jsonl" \
  "${langopt[@]}" > /dev/null
first=$(grep -m1 -n '"line":"list"' "$tmp/battle.jsonl" | cut -d: -f1)
at=$(( ${first:-1400} + 40 ))
shot battle-messages $((at + 5)) "$at" "$battle" --autopilot
shot replay-list 180 175 "$title
140-141 down
150-151 z" --dir "$tmp/campaign-run"

# A report box: a mission file whose map has a letter that is none.
bad="$tmp/bad-game"
cp -r "$root/build/game" "$bad"
printf '%s\r\n' '[Mission]' 'Name=壊れた地図' 'Message=#地図に誤りがある。' 'Map=海Ｘ陸' 'DfPlane=Zero21' '' \
  '[Camp1]' 'WinCond=NoEnemyFighter' '' '[Camp2]' 'WinCond=NoEnemyFighter' '' '[PlayerUnit]' 'Block=1' 'Sector=2' \
  | iconv -f UTF-8 -t CP932 > "$bad/Append/0bad.apm"
printf '%s\n' "$first_file" > "$tmp/box.txt"
"$tool" run --seed 7 --frames 500 --input "$tmp/box.txt" --dir "$bad" --box-shot "1:$out/report-box.png" \
  "${langopt[@]}" > /dev/null
echo "$out/report-box.png"

# The screen-mode dialog, in the real window (needs xvfb-run and ImageMagick).
if command -v xvfb-run > /dev/null && command -v import > /dev/null; then
  ORV_OUT="$out" ORV_LANG="$lang" ORV_GAME="$root/build/game" xvfb-run -a -s '-screen 0 640x480x24' bash -c '
    unset SDL_VIDEODRIVER SDL_AUDIODRIVER
    dir="$(mktemp -d)"; cp -r "$ORV_GAME/." "$dir"
    "$dir/orvanta" ${ORV_LANG:+--lang "$ORV_LANG"} > /dev/null 2>&1 & pid=$!
    sleep 2
    import -window root "$ORV_OUT/dialog.png" 2> /dev/null
    kill "$pid" 2> /dev/null; wait "$pid" 2> /dev/null; rm -rf "$dir"' || true
  [[ -f "$out/dialog.png" ]] && echo "$out/dialog.png"
fi

if ((window)); then
  "$root/scripts/window-screens.sh" ${lang:+--lang "$lang"} "$out"
fi
