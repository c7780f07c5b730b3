#!/usr/bin/env bash
# Every kind of damage done to every kind of file the game reads, run through
# the game and judged: reported, harmless, a hang or silent damage. See
# scripts/damage-check.py for the kinds and the judging.
#
#   scripts/damage-check.sh [BUILD]      BUILD defaults to build/
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Debian's python, with the standard library only.
exec /usr/bin/python3 "$ROOT/scripts/damage-check.py" "$@"
