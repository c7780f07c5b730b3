#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs one of them.
#
#   scripts/fuzz.sh list                     the targets, with their seeds and dictionaries
#   scripts/fuzz.sh TARGET SECONDS [WORKERS] build, then fuzz TARGET for SECONDS on WORKERS processes
#   scripts/fuzz.sh summary RUN_FOLDER       the summary of a finished run again
#
# TARGET is a name from the list, with or without "_fuzz". The build folder is
# build-fuzz (ORV_FUZZ_BUILD overrides it). Each run works in a folder of its
# own under build-fuzz/fuzz-runs/: the repository's seeds are copied into its
# corpus, which grows there, and what the run finds is saved in its findings/.
# At the end the script prints executions, edges (cov), features (ft) and the
# findings, grouped by what went wrong, each kind with an example and where in
# our code it happened.
#
# Like scripts/deps.sh, it installs what it needs when missing: the game's
# packages (through scripts/deps.sh), clang with its sanitizer and fuzzer
# runtime, and the synthesiser's headers the music target checks against.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ORV_FUZZ_BUILD:-$ROOT/build-fuzz}
JOBS=${ORV_FUZZ_JOBS:-8}

usage() {
  echo "usage: $0 list | TARGET SECONDS [WORKERS]" >&2
  exit 2
}

targets() {
  for f in "$ROOT"/fuzz/*_fuzz.cpp; do basename "$f" .cpp; done
}

# The dictionary of each target, where one helps.
dict_of() {
  case "$1" in
    AppendMis_fuzz) echo apm.dict ;;
    Mapreader_fuzz) echo map.dict ;;
    Picture_fuzz) echo bmp.dict ;;
    Wave_fuzz) echo wav.dict ;;
    Music_fuzz) echo midi.dict ;;
    Archive_fuzz) echo zip.dict ;;
    Options_fuzz) echo ini.dict ;;
    Brief_fuzz) echo brief.dict ;;
    Pilot_fuzz) echo pilot.dict ;;
    *) echo "" ;;
  esac
}

# The targets that drive the whole game keep its state from input to input,
# and the headless backend keeps every report for its driver, so each input
# leaves memory allocated by design; libFuzzer's leak check after every such
# input scans the whole heap and makes them ten times slower. Their leaks are
# still found when each worker exits.
leak_check_of() {
  case "$1" in
    AppendMis_fuzz | Mapreader_fuzz | Brief_fuzz | Options_fuzz) echo 0 ;;
    *) echo 1 ;;
  esac
}

install_missing() {
  "$ROOT/scripts/deps.sh"
  local need=()
  command -v clang++ >/dev/null 2>&1 || need+=(clang)
  if command -v clang++ >/dev/null 2>&1; then
    local rt
    rt=$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a
    [ -f "$rt" ] || need+=(libclang-rt-dev)
  else
    need+=(libclang-rt-dev)
  fi
  dpkg-query -W -f='${Status}' libfluidsynth-dev 2>/dev/null | grep -q "install ok installed" ||
    need+=(libfluidsynth-dev)
  [ ${#need[@]} -eq 0 ] && return 0
  echo "Installing for the fuzz targets: ${need[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  if ! $sudo apt-get install -y --no-install-recommends "${need[@]}"; then
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "${need[@]}"
  fi
}

build() {
  install_missing
  mkdir -p "$BUILD"
  # Runs started side by side share the build folder: one builds at a time.
  exec 9>"$BUILD/.fuzz-build.lock"
  flock 9
  if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORV_FUZZ=ON -DORV_TESTS=OFF -DORV_BENCH=OFF >/dev/null
  else
    cmake -S "$ROOT" -B "$BUILD" >/dev/null
  fi
  cmake --build "$BUILD" -j "$JOBS" --target "$1"
  flock -u 9
  exec 9>&-
}

# Prints what a finished run did, from the fork mode's last status line
# ("#RUNS: cov: N ft: N corp: N exec/s N oom/timeout/crash: O/T/C time: Ns ..."),
# and its findings, each replayed once to tell what went wrong.
summarize() {
  local run=$1 target last
  target=$(basename "$run")
  target=${target%%_fuzz-*}_fuzz
  last=$(grep -E '^#[0-9]+: cov:' "$run/log" | tail -1 || true)
  if [ -z "$last" ]; then
    echo "the fuzzer gave no status; the end of its log:"
    tail -30 "$run/log"
    return 1
  fi
  local execs secs
  execs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
  secs=$(sed -E 's/.* time: ([0-9]+)s.*/\1/' <<<"$last")
  echo "target      $target"
  echo "seconds     $secs"
  echo "executions  $execs ($((execs / (secs > 0 ? secs : 1))) per second)"
  echo "cov         $(sed -E 's/.* cov: ([0-9]+).*/\1/' <<<"$last") edges," \
    "ft $(sed -E 's/.* ft: ([0-9]+).*/\1/' <<<"$last") features," \
    "corpus $(sed -E 's/.* corp: ([0-9]+).*/\1/' <<<"$last") inputs"
  echo "oom/timeout/crash  $(sed -E 's#.* oom/timeout/crash: ([0-9]+/[0-9]+/[0-9]+).*#\1#' <<<"$last")"
  shopt -s nullglob
  local found=("$run"/findings/*)
  if [ ${#found[@]} -eq 0 ]; then
    echo "findings    none"
    return 0
  fi
  echo "findings    ${#found[@]} files in $run/findings"
  local f out why kinds="$run/kinds"
  : >"$kinds"
  for f in "${found[@]}"; do
    out=$(ASAN_OPTIONS=fast_unwind_on_malloc=0 timeout 60 "$BUILD/$target" -runs=1 -timeout=10 "$f" 2>&1 || true)
    why=$(grep -m1 -E 'fuzz check failed|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' <<<"$out" |
      sed -E 's/^==[0-9]+== ?//; s/ on address 0x[0-9a-f]+.*//; s/0x[0-9a-f]+/N/g; s/[(][0-9]+[)]/(N)/g' || true)
    [ -n "$why" ] || why="$(basename "$f" | sed 's/-.*//') (does not recur when replayed alone)"
    printf '%s\t%s\n' "$why" "$f" >>"$kinds"
  done
  cut -f1 "$kinds" | sort | uniq -c | sort -rn | while read -r n why; do
    f=$(grep -F -m1 "$why" "$kinds" | cut -f2)
    echo "--- $n x $why"
    echo "    e.g. $(basename "$f") ($(stat -c %s "$f") bytes)"
    ASAN_OPTIONS=fast_unwind_on_malloc=0 timeout 60 "$BUILD/$target" -runs=1 -timeout=10 "$f" 2>&1 |
      grep -E '^ +#[0-9]+ .* in (orv::|LLVMFuzzerTestOneInput|\(anonymous namespace\)|Mix_|SDL_|fluid_)' | head -4 || true
  done
}

[ $# -ge 1 ] || usage
if [ "$1" = list ]; then
  for t in $(targets); do
    seeds=$(find "$ROOT/fuzz/corpus/$t" -type f 2>/dev/null | wc -l)
    printf '%-16s %3d seeds  %s\n' "$t" "$seeds" "$(dict_of "$t")"
  done
  exit 0
fi
if [ "$1" = summary ]; then
  [ $# -eq 2 ] && [ -f "$2/log" ] || usage
  summarize "$(cd "$2" && pwd)"
  exit
fi
[ $# -ge 2 ] || usage
TARGET=${1%_fuzz}_fuzz
SECONDS_TO_RUN=$2
WORKERS=${3:-1}
[ -f "$ROOT/fuzz/$TARGET.cpp" ] || { echo "no such target: $1 (see $0 list)" >&2; exit 2; }

build "$TARGET"

RUN="$BUILD/fuzz-runs/$TARGET-$(date +%Y%m%d-%H%M%S)-$$"
mkdir -p "$RUN/corpus" "$RUN/findings"
[ -d "$ROOT/fuzz/corpus/$TARGET" ] && cp "$ROOT/fuzz/corpus/$TARGET"/* "$RUN/corpus/" 2>/dev/null || true
ARGS=(-fork="$WORKERS" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$SECONDS_TO_RUN"
  -timeout=10 -rss_limit_mb=2048 -max_len=8192 -detect_leaks="$(leak_check_of "$TARGET")"
  -artifact_prefix="$RUN/findings/")
DICT=$(dict_of "$TARGET")
[ -n "$DICT" ] && ARGS+=(-dict="$ROOT/fuzz/$DICT")

# Undefined behaviour is a finding, with its stack; the audio and video of SDL need no devices.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

echo "Fuzzing $TARGET for $SECONDS_TO_RUN s on $WORKERS worker(s) in $RUN"
# The targets' scratch files, in memory where there is /dev/shm.
SCRATCH=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/orv-fuzz-run-XXXXXX")
trap 'rm -rf "$SCRATCH"' EXIT
(cd "$RUN" && ORV_FUZZ_SCRATCH="$SCRATCH" "$BUILD/$TARGET" "${ARGS[@]}" corpus) >"$RUN/log" 2>&1 || true

summarize "$RUN"
