#!/usr/bin/env bash
# Writes the gettext template of the texts marked in src/ and tools/ to OUT.
# With --all, every string literal instead (for the check that finds
# Japanese texts nobody marked).
#
#   scripts/extract-texts.sh OUT [--all]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
cd "$root"
mapfile -t files < <(find src tools -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
keys=(-k --keyword=Tr --keyword=TrC:1c,2 --keyword=TrF --keyword=TrMark --keyword=TrMarkC:1c,2
      --flag=TrF:1:c-format)
if [[ "${2:-}" == "--all" ]]; then keys=(--extract-all); fi
xgettext --language=C++ --from-code=UTF-8 --no-wrap --sort-by-file --add-comments=TRANSLATORS: \
  --package-name=orvanta --msgid-bugs-address="the Orvanta developers" --force-po "${keys[@]}" -o "$out" "${files[@]}"
