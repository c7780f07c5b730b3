#!/usr/bin/env bash
# Extracts the marked texts of the game and its tools into po/orvanta.pot and
# brings every po/LANG.po up to it (new texts come in untranslated, texts no
# longer used are kept as obsolete entries at the end).
#
#   scripts/update-po.sh            (or: cmake --build build --target pot)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/extract-texts.sh po/orvanta.pot
for po in po/*.po; do
  [ -e "$po" ] || continue
  msgmerge --quiet --update --backup=none --no-fuzzy-matching --sort-by-file "$po" po/orvanta.pot
done
