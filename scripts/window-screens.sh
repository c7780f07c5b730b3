#!/usr/bin/env bash
# Plays the menus in the real window under Xvfb and saves a screenshot of the
# window on every page: title, main menu, game mode, tutorials, briefing,
# aircraft choice, battle, back to the menu, mission packs, aircraft data,
# demo picker, options, guide, exit. Needs xvfb-run, xdotool and ImageMagick.
#
# With --scaling it shows the window's scaling instead, on the screen guide's
# first page (a still picture): sharp at 1280 x 960 (checked to be the 640 x 480
# picture with every pixel doubled), 640 x 480, 1000 x 700 (the picture 1:1 in
# black borders), Alt+Return there and back (the page must not turn: no button
# pressed), the size kept in the options file for the next run, and the smooth
# choice (--smooth) at 1000 x 700 and 1600 x 900. Fails when a check fails.
#
# With --placement it checks, under the openbox window manager, that the window
# comes back where it was closed: moved, closed (Alt+F4) and started three times,
# its frame stays at the same corner; then that a Width and Height of 100000 in
# the options file give a window no larger than the screen, and that size is
# what is saved. Fails when a check fails.
#
# With --lang LANG the menus are walked in that language (en: English).
#
#   scripts/window-screens.sh [--scaling | --placement] [--lang LANG] [OUTDIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
scaling=""
placement=""
lang=""
out=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --scaling) scaling=1 ;;
    --placement) placement=1 ;;
    --lang) lang="$2"; shift ;;
    --lang=*) lang="${1#--lang=}" ;;
    *) out="$1" ;;
  esac
  shift
done
out="${out:-$root/build/screens}"
mkdir -p "$out"
for t in xvfb-run xdotool import compare convert; do
  command -v "$t" > /dev/null || { echo "window-screens: $t is missing (apt-get install xvfb xdotool imagemagick)" >&2; exit 2; }
done

if [[ -z "${ORV_IN_XVFB:-}" ]]; then
  screen='1280x1024x24'
  [[ -n "$scaling" ]] && screen='1920x1200x24'
  ORV_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 $screen" "$0" ${scaling:+--scaling} ${placement:+--placement} ${lang:+--lang "$lang"} "$out"
fi

# A copy of the game folder, so that the run writes nothing into the build.
game="$(mktemp -d)"
trap 'if [[ -n "${pid:-}" ]]; then kill "$pid" 2> /dev/null || true; fi; rm -rf "$game"' EXIT
cp -r "$root/build/game/." "$game"
cd "$game"

source "$root/scripts/xkeys.sh"
fail() {
  echo "window-screens: $*" >&2
  exit 1
}
shot() {
  sleep "${2:-0.5}"
  import -window "$(window)" "$out/window-$1.png"
  echo "$out/window-$1.png"
}

if [[ -n "$placement" ]]; then
  command -v openbox > /dev/null || { echo "window-screens: openbox is missing (apt-get install openbox)" >&2; exit 2; }
  openbox > /dev/null 2>&1 &
  wm=$!
  trap 'kill ${pid:+"$pid"} "$wm" 2> /dev/null || true; wait 2> /dev/null || true; rm -rf "$game"' EXIT
  sleep 1
  # The frame's outer corner: xdotool moves the frame, xwininfo tells the client area and the frame's size.
  frame() {
    xwininfo -id "$(window)" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
      /Relative upper-left X/ { rx = $NF } /Relative upper-left Y/ { ry = $NF } END { print x - rx, y - ry }'
  }
  size() { xwininfo -id "$(window)" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h }'; }
  start() {
    SDL_AUDIODRIVER=dummy ./orvanta --window >> "$out/window.log" 2>&1 &
    pid=$!
    sleep 3
  }
  close() { # as a player closes it: the window manager's Alt+F4
    xdotool windowactivate --sync "$(window)" > /dev/null 2>&1 || true
    xdotool key alt+F4
    sleep 1.5
    wait "$pid" || true
  }
  kept() { tr -d '\r' < Options.orv | awk '/^\[/ { keep = ($0 == "[WINDOW]") } keep' | tr '\n' ' '; }
  rm -f Options.orv
  start
  xdotool windowmove "$(window)" 100 100
  sleep 1
  [[ "$(frame)" == "100 100" ]] || fail "the window did not move to 100 100 (it is at $(frame))"
  echo "moved by the window manager: frame at $(frame)"
  close
  echo "kept: $(kept)"
  for run in 2 3 4; do
    start
    [[ "$(frame)" == "100 100" ]] || fail "run $run: the window came up at $(frame), not 100 100"
    echo "run $run: frame at $(frame)"
    close
  done
  awk '/^\[WINDOW\]/ { w = 1 } w && /^Width=/ { $0 = "Width=100000" } w && /^Height=/ { $0 = "Height=100000" } 1' \
    Options.orv > Options.new && mv Options.new Options.orv
  start
  screen_size="$(xdpyinfo 2> /dev/null | awk '/dimensions:/ { d = $2 } END { print d }' || true)"
  [[ -z "$screen_size" ]] && screen_size=1280x1024
  echo "Width=100000, Height=100000: a window of $(size) on a $screen_size screen"
  [[ "$(size)" == "$screen_size" ]] || fail "the window is $(size), not cut to the screen ($screen_size)"
  close
  [[ "$(kept)" == *"Width=${screen_size%x*} Height=${screen_size#*x} "* ]] || fail "the cut size was not saved: $(kept)"
  echo "saved back: $(kept)"
  exit 0
fi

if [[ -n "$scaling" ]]; then
  # Pixels that differ between two pictures (the second may be "-", read from stdin).
  differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
  size() { # size W H
    xdotool windowsize "$(window)" "$1" "$2"
    sleep 1
  }
  geometry() { xdotool getwindowgeometry "$(window)" | tr -s ' \n' ' '; }
  # The window's place and size as the options file gives them to the next run.
  window_section() { # window_section W H SMOOTH
    {
      [[ -f Options.orv ]] && awk '/^\[/ { skip = ($0 == "[WINDOW]") } !skip' Options.orv
      printf '[WINDOW]\nLeft=0\nTop=0\nWidth=%s\nHeight=%s\nMaximized=0\nFullScreen=0\nSmooth=%s\n' "$1" "$2" "$3"
    } > Options.new
    mv Options.new Options.orv
  }
  to_guide() { # title, main menu, the screen guide's first page
    press z
    sleep 2.5
    presses Down 2
    press z
    sleep 1.5
  }
  a="$out/window-sharp-1280x960.png" b="$out/window-sharp-640x480.png" c="$out/window-sharp-1000x700.png"

  window_section 1280 960 0
  SDL_AUDIODRIVER=dummy ./orvanta --window > "$out/window.log" 2>&1 &
  pid=$!
  sleep 3
  echo "started from the options file: $(geometry)"
  size 1280 960  # in case the options file's section was not read
  to_guide
  shot sharp-1280x960
  [[ "$(convert "$a" -sample 50% -sample 200% - | differ "$a" -)" == 0 ]] || fail "1280 x 960: not 2 x 2 blocks"
  size 640 480
  shot sharp-640x480
  [[ "$(convert "$b" -sample 200% - | differ "$a" -)" == 0 ]] || fail "1280 x 960 is not the 640 x 480 picture doubled"
  echo "1280 x 960 is the 640 x 480 picture with every pixel doubled"
  size 1000 700
  shot sharp-1000x700
  [[ "$(convert "$c" -crop 640x480+180+110 +repage - | differ "$b" -)" == 0 ]] || fail "1000 x 700: not 1:1 at (180, 110)"
  [[ "$(convert "$c" -fill black -draw 'rectangle 180,110 819,589' -format '%[fx:maxima]' info:)" == 0 ]] ||
    fail "1000 x 700: the borders are not black"
  echo "1000 x 700 shows the picture 1:1 at (180, 110) in black borders"
  xdotool key --delay 120 alt+Return
  # Xvfb has no window manager to make the window cover the screen, but the
  # picture is laid out for the whole screen: the window shows a part of it.
  shot during-alt-return 1.5
  [[ "$(differ "$c" "$out/window-during-alt-return.png")" != 0 ]] || fail "Alt+Return did not switch to full screen"
  rm "$out/window-during-alt-return.png"
  xdotool key --delay 120 alt+Return
  shot after-alt-return 1.5
  echo "after Alt+Return twice: $(geometry)"
  [[ "$(differ "$c" "$out/window-after-alt-return.png")" == 0 ]] || fail "Alt+Return changed the page or the window"
  rm "$out/window-after-alt-return.png"
  echo "Alt+Return went to full screen and back without pressing a button"
  kill "$pid"
  wait "$pid" || true
  grep -q '^Width=1000' Options.orv && grep -q '^Height=700' Options.orv || fail "the window's size was not kept"
  echo "kept for the next run: $(awk '/^\[/ { keep = ($0 == "[WINDOW]") } keep' Options.orv | tr '\n' ' ')"

  SDL_AUDIODRIVER=dummy ./orvanta --window --smooth >> "$out/window.log" 2>&1 &
  pid=$!
  sleep 3
  echo "the next run, with --smooth: $(geometry)"
  to_guide
  shot smooth-1000x700
  s="$out/window-smooth-1000x700.png"
  [[ "$(convert "$s" -fill black -draw 'rectangle 33,0 965,699' -format '%[fx:maxima]' info:)" == 0 ]] ||
    fail "smooth 1000 x 700: the bars beside the picture are not black"
  # Nearest sampling only repeats the picture's colours; linear sampling mixes new ones.
  sharp_colours="$(convert "$b" -format '%k' info:)"
  smooth_colours="$(convert "$s" -crop 933x700+33+0 +repage -format '%k' info:)"
  ((smooth_colours > sharp_colours)) || fail "smooth 1000 x 700 has no mixed colours ($smooth_colours, sharp $sharp_colours)"
  echo "smooth 1000 x 700: 933 x 700 at (33, 0), $smooth_colours colours where the picture has $sharp_colours"
  size 1600 900
  shot smooth-1600x900
  kill "$pid"
  wait "$pid" || true
  grep -q '^Smooth=1' Options.orv || fail "the smooth choice was not kept"
  echo "the smooth choice is kept in the options file"
  exit 0
fi

# The dialog offers how the game last ended; the walk starts from a game that kept no window.
[[ -f Options.orv ]] && awk '/^\[/ { skip = ($0 == "[WINDOW]") } !skip' Options.orv > Options.new && mv Options.new Options.orv
SDL_AUDIODRIVER=dummy ./orvanta ${lang:+--lang "$lang"} > "$out/window.log" 2>&1 &
pid=$!
sleep 3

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
