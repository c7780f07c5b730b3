#!/usr/bin/env bash
# Builds the game and starts it from its folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target orvanta orvtool
cd "$root/build/game"
exec ./orvanta "$@"
