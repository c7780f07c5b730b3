# Sourced by the scripts that play the game in the real window under Xvfb:
# the game's window and key presses through xdotool. A key is held for a few
# frames, since the game samples its keys once a frame, and a pause follows,
# since after drawing a page the game reads no keys for a tenth of a second.
# PRESS_HOLD and PRESS_GAP (seconds) lengthen both for a busy machine.
press() {
  xdotool keydown "$1"
  sleep "${PRESS_HOLD:-0.12}"
  xdotool keyup "$1"
  sleep "${PRESS_GAP:-0.3}"
}
presses() { # presses KEY N
  for ((i = 0; i < $2; i++)); do press "$1"; done
}
# The game's window: the newest of that name (a dialog or box before it is gone).
window() { xdotool search --name '^Orvanta' 2> /dev/null | tail -1; }
