#!/usr/bin/env bash
# Two games in one folder, side by side: PAIRS times (default 100), a fresh
# copy of the game folder is made and two headless games (orvtool run) are
# started in it at once. Each starts a pilot in the first slot (the second
# finds it made) and flies the first campaign mission on the autopilot, with
# automatic recording on, so that both write the options, the pilot record,
# last.orvrep and an automatic replay of the same second at about the same
# time. Afterwards the folder is checked:
#
#   lost updates   the pilot record does not count both battles (Flown 2,
#                  mission 900 attempted twice)
#   damaged files  a file the games wrote does not read: the pilot record
#                  (orvtool pilot), every replay (orvtool replay --verify,
#                  which also plays it), the options file (a line that is no
#                  section, key or comment), or a temporary left behind
#   told           the game started second was told of the first (both were
#                  running at once, so one of them must be)
#
#   scripts/two-games.sh [PAIRS] [BUILD]     BUILD defaults to build/
#
# Prints one line per pair that went wrong and a summary; exit status 1 when
# any update was lost or any file damaged.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PAIRS=${1:-100}
BUILD=${2:-$ROOT/build}
TOOL=$BUILD/orvtool
[ -x "$TOOL" ] || { echo "no $TOOL: build first" >&2; exit 2; }
SCRIPT=$ROOT/tests/e2e/campaign.txt
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orv-two-games-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

lost=0 damaged=0 told=0 failed=0
for ((i = 1; i <= PAIRS; i++)); do
  dir=$WORK/pair$i
  # The copy is made once, before the two start: a kept work folder is only
  # brought up to date by later runs, so neither rewrites the other's files.
  "$TOOL" run --work "$dir" --frames 1 --no-draw >/dev/null
  seed=$((2 * i))
  for g in a b; do
    seed=$((seed + 1))
    "$TOOL" run --work "$dir" --seed "$seed" --frames 9000 --no-draw --autopilot \
      --options AutoRec=0 --input "$SCRIPT" >"$WORK/$g.json" 2>"$WORK/$g.err" &
  done
  wait
  problems=$(python3 - "$dir" "$WORK/a.json" "$WORK/b.json" "$TOOL" <<'EOF'
import json, os, re, subprocess, sys
d, a, b, tool = sys.argv[1:5]
out = []
runs = []
for p in (a, b):
    try:
        runs.append(json.load(open(p)))
    except Exception as e:
        out.append("run %s: no summary (%s)" % (os.path.basename(p), e))
told = sum(any("別の Orvanta" in r for r in run.get("startupReports", [])) for run in runs)
r = subprocess.run([tool, "pilot", "--file", os.path.join(d, "Pilot.orv")], capture_output=True, text=True)
if r.returncode != 0:
    out.append("damaged: Pilot.orv: " + (r.stderr or r.stdout).strip()[:200])
else:
    p = json.loads(r.stdout)["pilots"]
    used = [x for x in p if x]
    flown = used[0].get("Flown") if used else None
    attempts = used[0].get("Missions", {}).get("900", {}).get("Attempts") if used else None
    if len(used) != 1 or flown != 2 or attempts != 2:
        out.append("lost: %d pilots, Flown %s, mission 900 attempted %s" % (len(used), flown, attempts))
rdir = os.path.join(d, "replay")
replays = sorted(f for f in os.listdir(rdir) if f.endswith(".orvrep")) if os.path.isdir(rdir) else []
autos = [f for f in replays if f.startswith("auto-")]
if "last.orvrep" not in replays or len(autos) != 2:
    out.append("lost: replays %s" % replays)
for f in replays:
    r = subprocess.run([tool, "replay", os.path.join(d, "replay", f), "--verify"], capture_output=True, text=True)
    if r.returncode != 0:
        out.append("damaged: replay/%s: exit %d %s" % (f, r.returncode, (r.stderr or r.stdout).strip()[:200]))
opts = open(os.path.join(d, "Options.orv"), "rb").read().decode("ascii", "replace")
for n, line in enumerate(opts.replace("\r\n", "\n").split("\n"), 1):
    t = line.strip()
    if t and not t.startswith(";") and not re.fullmatch(r"\[[^\]]*\]", t) and not re.fullmatch(r"[^=]+=.*", t):
        out.append("damaged: Options.orv line %d: %r" % (n, line[:60]))
if not re.search(r"(?m)^NoFrameSkip=", opts) or not re.search(r"(?m)^\[OPTION\]", opts):
    out.append("lost: Options.orv without [OPTION] NoFrameSkip")
for root, _, files in os.walk(d):
    for f in files:
        if f.endswith(".tmp"):
            out.append("damaged: a temporary left: " + os.path.relpath(os.path.join(root, f), d))
print("told %d" % told)
for o in out:
    print(o)
EOF
)
  pair_told=$(sed -n 's/^told //p' <<<"$problems" | head -1)
  [ "${pair_told:-0}" -ge 1 ] && told=$((told + 1))
  rest=$(grep -v '^told ' <<<"$problems" || true)
  if [ -n "$rest" ]; then
    failed=$((failed + 1))
    grep -q '^lost' <<<"$rest" && lost=$((lost + 1))
    grep -q '^damaged' <<<"$rest" && damaged=$((damaged + 1))
    sed "s/^/pair $i: /" <<<"$rest"
  fi
  rm -rf "$dir"
done
echo "pairs $PAIRS: lost updates in $lost, damaged files in $damaged, the second game told in $told"
[ "$lost" -eq 0 ] && [ "$damaged" -eq 0 ]
