#!/usr/bin/env bash
# Screenshots of the screens that must read right, made by scripted runs of
# the game on the headless backend (orvtool run --shot / --box-shot) and, with
# --window, in the real window under Xvfb (needs xvfb-run, xdotool and
# ImageMagick):
#   - the game-mode page after cancelling out of each list (tutorials, mission
#     packs, user missions, the pilot page of both campaign rows), and the main
#     menu after the replay list: every row drawn;
#   - a won and a lost result over a bright sky, with the lines' contrast
#     measured from the pixels (scripts/result-contrast.py);
#   - a mission file's report box with a long value, the box of a file of 99
#     unit sets (4130 identical reports shown once, "×4130"), and a report
#     taller than the screen, scrolled to its end in the window;
#   - the user-mission list with a file name written in Shift-JIS, a name
#     holding a byte pair that is no character (shown as 〓), and a mission
#     whose name is too long for its row.
#
#   scripts/readable-screens.sh [OUTDIR] [--window]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/screens"
window=0 display=""
while (($#)); do
  case "$1" in
    --window) window=1 ;;
    --in-display) display="$2"; shift ;;  # (the window's part, run inside Xvfb with the prepared folders)
    *) out="$1" ;;
  esac
  shift
done
out="$(mkdir -p "$out" && cd "$out" && pwd)"
tool="$root/build/orvtool"
pid=""
stop() { # ends the game this script started, if one runs
  if [[ -n "$pid" ]]; then
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    pid=""
  fi
}
if [[ -n "$display" ]]; then
  tmp="$display"
  trap stop EXIT
else
  tmp="$(mktemp -d)"
  trap 'stop; rm -rf "$tmp"' EXIT
fi

# ---- the mission files ----
boxes="$tmp/boxes-game" list="$tmp/list-game" won="$tmp/won-game"
if [[ -z "$display" ]]; then

cp932() { iconv -f UTF-8 -t CP932; }
header() { # header NAME: the required sections of a small mission on a sea and land map
  printf '%s\r\n' '[Mission]' "Name=$1" 'Message=報告の試験です。' 'Map=海陸陸陸海' 'DfPlane=Zero21' '' \
    '[Camp1]' 'WinCond=NoEnemyFighter' 'Escape=Succeed' '' '[Camp2]' 'WinCond=NoEnemyFighter' 'Escape=Succeed' '' \
    '[PlayerUnit]' 'Block=2' ''
}
long_value() { # long_value N: a Factor list of NoGun and N words the game does not know
  printf 'NoGun,StandInLine'
  for ((i = 1; i <= $1; i++)); do printf ',Unknown%d' "$i"; done
}
cp -r "$root/build/game" "$boxes"
rm -f "$boxes"/Append/*.apm
{
  header 長い値の報告
  printf '%s\r\n' '[UnitSet1]' 'Camp=2' 'UnitName=Zero21' 'Block=3' "Factor=$(long_value 40)"
} | cp932 > "$boxes/Append/0report.apm"
{
  header '限界試験：99組のユニットセット'
  for ((i = 1; i <= 99; i++)); do
    printf '%s\r\n' "[UnitSet$i]" "Camp=$((i % 2 + 1))" 'UnitName=Zero21' 'Block=3' "Num=$((i <= 29 ? 45 : 44))"
  done
} | cp932 > "$boxes/Append/1stress.apm"
{
  header 画面より高い報告
  printf '%s\r\n' '[UnitSet1]' 'Camp=2' 'UnitName=Zero21' 'Block=3' "Factor=$(long_value 700)"
} | cp932 > "$boxes/Append/2tall.apm"

cp -r "$root/build/game" "$list"
header 試験飛行 | cp932 > "$list/Append/$(printf 'テスト飛行.apm' | cp932)"
header 太平洋戦域における長距離護衛戦闘機隊の作戦行動とその戦訓についての記録 | cp932 > "$list/Append/long-name.apm"
# A name and a mission name holding 0x85 0x40, a pair in an empty row of the Shift-JIS chart.
{ header 'XX' | cp932 | sed 's/XX/'$'\x83\x65\x85\x40\x83\x58\x83\x67''/'; } > "$list/Append/bad"$'\x85\x40'".apm"

fi

# ---- headless: orvtool run ----
if [[ -z "$display" ]]; then

title='30-31 z'
shot() { # shot NAME FRAMES SHOTFRAME SCRIPT [orvtool run options...]
  local name=$1 frames=$2 at=$3 script=$4
  shift 4
  printf '%s\n' "$script" > "$tmp/$name.txt"
  "$tool" run --seed 7 --frames "$frames" --input "$tmp/$name.txt" --shot "$at:$out/$name.png" "$@" > "$tmp/$name.json"
  echo "$out/$name.png"
}
# Game mode rows: campaign, missions, user missions, tutorials, demo, packs.
to_mode_row() { # to_mode_row ROW: title, game mode, ROW presses of down from frame 150, 10 frames apart
  echo "$title"
  echo '140-141 z'
  for ((i = 0; i < $1; i++)); do echo "$((150 + 10 * i))-$((151 + 10 * i)) down"; done
}
cancel_out() { # cancel_out NAME ROW: into the list of a game-mode row, then X back
  local f=$((150 + 10 * $2))
  shot "$1" 240 235 "$(to_mode_row "$2")
$f-$((f + 1)) z
$((f + 30))-$((f + 31)) x"
}
cancel_out mode-after-campaign-pilots 0
cancel_out mode-after-mission-pilots 1
cancel_out mode-after-user-missions 2
cancel_out mode-after-tutorials 3
cancel_out mode-after-packs 5
# The road of the fault as it was found: tutorials, then X, shot at frame 225.
shot mode-after-tutorials-225 230 225 "$title
140 z
150 down
160 down
170 down
180 z
200 x"
shot main-after-replays 200 195 "$title
140-141 down
150-151 z
170-171 x"

# Results over a bright sky (the sea mission of scripts/screens.sh): its
# bomber leaves and the pilot flies home, or the pilot dives into the sea.
cp -r "$root/build/game" "$won"
printf '%s\r\n' '[Mission]' 'Name=帰還飛行' 'Message=#右へ飛んで空域を離脱せよ。' 'Map=海海' 'DfPlane=Zero21' \
  'Rank=2' 'reward=800' '' '[Camp1]' 'WinCond=NoEnemyBomber' 'Escape=Succeed,fail' '' '[Camp2]' \
  'WinCond=NoEnemyFighter' 'Escape=Succeed,fail' '' '[PlayerUnit]' 'Block=1' 'Sector=2' '' '[UnitSet1]' 'Camp=2' \
  'UnitName=B17E' 'Num=1' 'Block=1' 'Sector=4' 'level=0' | cp932 > "$won/Append/0won.apm"
to_file() { # to_file ROW: the user-mission list, row ROW, its briefing, launch
  echo "$(to_mode_row 2)"
  echo '170-171 z'
  for ((i = 0; i < $1; i++)); do echo "$((185 + 10 * i))-$((186 + 10 * i)) down"; done
  echo "$((200 + 10 * $1))-$((201 + 10 * $1)) z"
  echo "$((220 + 10 * $1))-$((221 + 10 * $1)) z"
}
shot result-won-bright 1500 1420 "$(to_file 1)" --dir "$won"
shot result-lost-bright 600 590 "$(to_file 1)
440-1000 down" --dir "$won"
"$root/scripts/result-contrast.py" "$out/result-won-bright.png" "$out/result-lost-bright.png" | tee "$out/result-contrast.txt"

# Report boxes: each file's first box, drawn as the window draws it.
box() { # box NAME ROW
  printf '%s\n' "$(to_file "$2")" > "$tmp/$1.txt"
  "$tool" run --seed 7 --frames 400 --input "$tmp/$1.txt" --dir "$boxes" --box-shot "1:$out/$1.png" > "$tmp/$1.json"
  echo "$out/$1.png ($(grep -o '"messageBoxes": [0-9]*' "$tmp/$1.json"))"
}
box box-long-value 1
box box-many-faults 2
box box-taller-than-the-screen 3

shot user-missions-names 200 195 "$(to_mode_row 2)
170-171 z" --dir "$list"

((window)) || exit 0
for t in xvfb-run xdotool import; do
  command -v "$t" > /dev/null || { echo "readable-screens: $t is missing (apt-get install xvfb xdotool imagemagick)" >&2; exit 2; }
done
# The window's part in a display of its own, on the folders made above.
xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$out" --in-display "$tmp"
exit 0
fi

# ---- the real window under Xvfb ----

source "$root/scripts/xkeys.sh"
wshot() { # wshot NAME [WAIT]: the game's window
  sleep "${2:-0.5}"
  import -window "$(xdotool search --name Orvanta | head -1)" "$out/window-$1.png"
  echo "$out/window-$1.png"
}
sshot() { # sshot NAME [WAIT]: the whole screen, the game's window and a box over it
  sleep "${2:-0.5}"
  import -window root "$out/window-$1.png"
  echo "$out/window-$1.png"
}
start() { # start GAMEFOLDER: the game in a window, up to its main menu
  cd "$1"
  SDL_AUDIODRIVER=dummy ./orvanta --window >> "$out/window-readable.log" 2>&1 &
  pid=$!
  sleep 3
  press z
  sleep 2.5
}
launch() { # launch GAMEFOLDER ROW: started, the user-mission list, row ROW, its briefing, launch
  start "$1"
  press z
  presses Down 2
  press z                    # the user-mission list
  presses Down "$2"
  press z                    # briefing
  press z                    # launch; the set-up follows 115 frames later
}
: > "$out/window-readable.log"

# Every road back to the game mode page, and to the main menu from the replays.
start "$list"
press z                      # game mode
names=([3]=tutorials [5]=packs [2]=user-missions [0]=campaign-pilots [1]=mission-pilots)
for row in 3 5 2 0 1; do
  presses Down "$row"
  press z
  wshot "list-${names[$row]}" 0.3  # the list itself, to show the road went through it
  press x
  wshot "mode-after-${names[$row]}"
done
press x                      # main menu
press Down                   # the replay list
press z
wshot list-replays 0.3
press x
wshot main-after-replays

# The user-mission list of the folder with the Shift-JIS, the bad and the long names.
press Up
press z
presses Down 2
press z
wshot user-missions-names
stop

# Report boxes: the first box of each file, over the game's window.
for row in 1 2 3; do
  launch "$boxes" "$row"
  case $row in
    1) sshot box-long-value 3.5 ;;
    2) sshot box-many-faults 3.5 ;;
    3)
      sshot box-taller-than-the-screen 3.5
      xdotool key End
      sshot box-taller-than-the-screen-end 1
      ;;
  esac
  stop
done

# Results over the bright sky of the sea mission: won (no key: the bomber
# leaves, the pilot flies out of the area), then lost (diving into the sea).
launch "$won" 1
wshot result-won-bright 27
stop
launch "$won" 1
sleep 4.5
xdotool keydown Down
sleep 4
xdotool keyup Down
wshot result-lost-bright 1.5
stop
"$root/scripts/result-contrast.py" "$out/window-result-won-bright.png" "$out/window-result-lost-bright.png" |
  tee "$out/window-result-contrast.txt"
