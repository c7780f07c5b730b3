#!/usr/bin/env bash
# Measures how fast the real window starts, under Xvfb: the time from exec to
# the first presented frame (a preload shim times the first
# SDL_RenderPresent), the CPU time used by then and in the first 1.5 s (the
# shim again), and the peak memory until both are taken (/usr/bin/time -v;
# the shim ends the game then). Each
# figure is the median of 11 runs, for three cases: as installed (with the
# soundfonts this machine has, FluidR3 among them when fluid-soundfont-gm is
# installed), without FluidR3 (the soundfont folder is replaced, for the game
# alone, in a private mount namespace by one holding only TimGM6mb), and with
# the music off (BGMVol=1).
#
#   scripts/window-startup.sh [BUILD_DIR] [RUNS]     (default: build, 11)
#
# BUILD_DIR/game/orvanta is the game measured. Needs xvfb-run, cc, unshare
# and mount (run as root for the private namespace), /usr/bin/time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [[ "${1:-}" == "--inside" ]]; then
  shift
  build="$1" runs="$2" tools="$3"
  results="$tools/results.txt"
  : > "$results"
  fonts=/usr/share/sounds/sf2
  one() { # one CASE: a run of the game in a fresh copy of its folder
    local case="$1" game
    game="$(mktemp -d)"
    cp -r "$build/game/." "$game"
    if [[ "$case" == music-off ]]; then
      printf '[OPTION]\r\nBGMVol=1\r\n' > "$game/Options.orv"
    fi
    local present="$tools/present.txt" timing="$tools/time.txt"
    rm -f "$present"
    local cmd=("$tools/launch" "$game/orvanta" --window)
    if [[ "$case" == without-fluidr3 ]]; then
      # Only this run sees a soundfont folder holding TimGM6mb alone.
      local only="$tools/sf2-only"
      mkdir -p "$only"
      touch "$only/TimGM6mb.sf2"
      cmd=(unshare -m --propagation private sh -c "mount --bind $fonts/TimGM6mb.sf2 $only/TimGM6mb.sf2 &&
        mount --bind $only $fonts && exec \"\$0\" \"\$@\"" "${cmd[@]}")
    fi
    (cd "$game" && ORV_PRESENT_LOG="$present" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-disk}" \
      SDL_DISKAUDIOFILE=/dev/null LD_PRELOAD="$tools/present.so" \
      /usr/bin/time -v -o "$timing" timeout -s KILL 15 "${cmd[@]}" > /dev/null 2>&1) || true
    local first cpu_first cpu rss
    read -r first cpu_first cpu < "$present" 2> /dev/null || { first=nan cpu_first=nan cpu=nan; }
    rss="$(awk -F: '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$timing")"
    echo "$case $first $cpu_first $cpu $rss" >> "$results"
    rm -rf "$game"
  }
  for ((i = 0; i < runs; i++)); do
    for c in installed without-fluidr3 music-off; do one "$c"; done
  done
  exit 0
fi

build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-11}"
for t in xvfb-run cc unshare /usr/bin/time timeout; do
  command -v "$t" > /dev/null || { echo "window-startup: $t is missing" >&2; exit 2; }
done
[[ -x "$build/game/orvanta" ]] || { echo "window-startup: build the game first ($build)" >&2; exit 2; }
tools="$(mktemp -d)"
trap '[[ -n "${ORV_KEEP:-}" ]] || rm -rf "$tools"' EXIT

# The launcher notes the time of the exec in the environment; the shim writes,
# at the first SDL_RenderPresent, the seconds since then and the process's CPU
# seconds so far.
cat > "$tools/launch.c" << 'EOF'
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
int main(int argc, char** argv) {
  struct timespec t;
  char buf[64];
  if (argc < 2) return 2;
  clock_gettime(CLOCK_MONOTONIC, &t);
  snprintf(buf, sizeof buf, "%lld", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
  setenv("ORV_EXEC_NS", buf, 1);
  execv(argv[1], argv + 1);
  perror("execv");
  return 127;
}
EOF
cat > "$tools/present.c" << 'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
static volatile int presented = 0;
static double first = -1, cpu_first = -1, cpu_15 = -1;
static long long exec_ns = 0;
static long long now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}
static double cpu_now(void) {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}
void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*) = 0;
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  if (!presented) {
    first = (now_ns() - exec_ns) / 1e9;
    cpu_first = cpu_now();
    presented = 1;
  }
  real(renderer);
}
/* At 1.5 s after the exec the CPU time is taken; once the first frame is
   out too (or 10 s have gone), the figures are written and the game ends. */
static void* watch(void* arg) {
  (void)arg;
  long long until = exec_ns + 1500000000LL;
  while (now_ns() < until) usleep(2000);
  cpu_15 = cpu_now();
  for (int i = 0; i < 850 && !presented; ++i) usleep(10000);
  const char* log = getenv("ORV_PRESENT_LOG");
  FILE* f = log ? fopen(log, "w") : 0;
  if (f) {
    if (presented)
      fprintf(f, "%.4f %.3f %.3f\n", first, cpu_first, cpu_15);
    else
      fprintf(f, "nan nan %.3f\n", cpu_15);
    fclose(f);
  }
  _exit(0);
  return 0;
}
__attribute__((constructor)) static void start(void) {
  const char* at = getenv("ORV_EXEC_NS");
  if (!at) return;
  exec_ns = atoll(at);
  pthread_t t;
  pthread_create(&t, 0, watch, 0);
  pthread_detach(t);
}
EOF
cc -O2 -o "$tools/launch" "$tools/launch.c"
cc -O2 -shared -fPIC -o "$tools/present.so" "$tools/present.c" -ldl -lpthread

echo "window-startup: $runs runs of each case, $build/game/orvanta"
xvfb-run -a -s '-screen 0 1280x1024x24' "$0" --inside "$build" "$runs" "$tools"

/usr/bin/python3 - "$tools/results.txt" << 'EOF'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    case, *v = line.split()
    rows.setdefault(case, []).append([float(x) for x in v])
print()
print("| case (median of %d) | exec to first frame | CPU by then | CPU in the first 1.5 s | peak memory |" % max(len(r) for r in rows.values()))
print("|---|---|---|---|---|")
for case in ("installed", "without-fluidr3", "music-off"):
    r = rows.get(case, [])
    if not r:
        continue
    def med(i):
        v = [x[i] for x in r if x[i] == x[i]]
        return statistics.median(v) if v else float("nan")
    seen = [x[0] for x in r if x[0] == x[0]]
    span = "%.3f to %.3f" % (min(seen), max(seen)) if seen else "none"
    print("| %s | %.3f s (%s) | %.2f CPU-s | %.2f CPU-s | %.0f MB |" % (case, med(0), span, med(1), med(2), med(3)))
EOF
