#!/usr/bin/env python3
"""Puts small, plausible faults into a copy of the source one at a time and
runs the whole test suite on each: every fault must make a test fail.

    scripts/fault-check.py [--work DIR] [--jobs N] [--only NAME]

The copy (the tracked files as they stand in the working tree) is built once in
Release, as scripts/test.sh builds; each fault is then written in, built and
tested, and taken out again. Prints a line a fault with the tests that failed;
exit status 0 when every fault was caught. Several minutes on a few cores.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# (name, file, text as it stands, text with the fault). Each text must occur
# exactly once, so that a change to the code shows here instead of silently
# testing nothing.
FAULTS = [
    ("a menu item's help text changed", "src/ui/MenuItems.cpp",
     'TrMark("BGMのオンオフを設定します")', 'TrMark("BGMのオンオフを設定する")'),
    ("Shift-JIS lead bytes 0xE0-0xFC narrowed to 0xE0-0xEF", "src/platform/Text.h",
     "(c >= 0xE0 && c <= 0xFC)", "(c >= 0xE0 && c <= 0xEF)"),
    ("playback keeps the speed lines' depths instead of the recorded ones", "src/app/ReplaySession.cpp",
     "    SpeedLines[i].Depth = st.SpeedLines[i][2];\n", ""),
    ("rank threshold 10,000 credits raised to 12,000", "src/ui/Pilot.cpp",
     "6000, 10000, 15000", "6000, 12000, 15000"),
    ("a player with exactly 0 HP not counted as lost", "src/ui/Campaign.cpp",
     "lost = Act[0].HP <= 0", "lost = Act[0].HP < 0"),
    ("the result screen's total line shows the base reward", "src/ui/Results.cpp",
     'TrF("獲得報酬合計：%sCr", r.Total)', 'TrF("獲得報酬合計：%sCr", r.BaseReward)'),
    ("archive decoder: 8-byte copy taken for distances of 4 and more", "src/platform/Archive.cpp",
     "if (back >= 8 && size_t(end - op) >= len + 8)", "if (back >= 4 && size_t(end - op) >= len + 8)"),
    ("archive decoder: a distance base off by one", "src/platform/Archive.cpp",
     "4,    5,    7,    9,    13,", "4,    5,    7,    9,    12,"),
    ("whole-file write skips the file's fsync", "src/platform/Files.cpp",
     "if (err == 0 && FileCalls().Fsync(fd) != 0) err = errno;", ""),
    ("whole-file write skips the folder's fsync", "src/platform/Files.cpp",
     "  FileCalls().Fsync(fd);\n  FileCalls().Close(fd);", "  FileCalls().Close(fd);"),
    ("window backend: latched taps not cleared after a poll", "src/platform/sdl/SdlInput.cpp",
     "fresh |= 1u << b;\n  Latched = 0;", "fresh |= 1u << b;"),
]


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--work", help="folder for the copy and its build (kept); a temporary one by default")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--only", help="only the faults whose name holds this text")
    a = ap.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    work = os.path.abspath(a.work) if a.work else tempfile.mkdtemp(prefix="orv-faults-")
    src = os.path.join(work, "src-copy")
    build = os.path.join(work, "build")
    os.makedirs(src, exist_ok=True)

    files = run(["git", "-C", root, "ls-files", "-z"]).stdout.split("\0")
    for f in filter(None, files):
        s, d = os.path.join(root, f), os.path.join(src, f)
        if not os.path.isfile(s):
            continue
        os.makedirs(os.path.dirname(d), exist_ok=True)
        if not os.path.exists(d) or open(s, "rb").read() != open(d, "rb").read():
            shutil.copy2(s, d)

    faults = [f for f in FAULTS if not a.only or a.only in f[0]]
    for name, path, old, new in faults:
        n = open(os.path.join(src, path), encoding="utf-8").read().count(old)
        if n != 1:
            sys.exit(f"{path}: the text for '{name}' occurs {n} times; the fault list needs updating")

    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    r = run(["cmake", "-S", src, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release", "-DORV_BENCH=OFF"])
    if r.returncode:
        sys.exit(r.stdout)

    def build_and_test():
        r = run(["cmake", "--build", build, "-j", str(a.jobs)], env=env)
        if r.returncode:
            return None, r.stdout[-3000:]
        r = run(["ctest", "--test-dir", build, "-j", str(a.jobs)], env=env)
        failed = re.findall(r"^\s*\d+ - (\S+) \((?:Failed|SEGFAULT|Subprocess aborted|Timeout|Exception)",
                            r.stdout, re.M)
        return r.returncode == 0, failed

    ok, failed = build_and_test()
    if ok is None or not ok:
        sys.exit(f"the suite does not pass without faults: {failed}")
    print(f"without faults: every test passes ({build})")

    missed = 0
    for name, path, old, new in faults:
        p = os.path.join(src, path)
        text = open(p, encoding="utf-8").read()
        open(p, "w", encoding="utf-8").write(text.replace(old, new))
        try:
            ok, failed = build_and_test()
        finally:
            open(p, "w", encoding="utf-8").write(text)
        if ok is None:
            print(f"DOES NOT BUILD  {name}\n{failed}")
            missed += 1
        elif ok:
            print(f"MISSED  {name}")
            missed += 1
        else:
            shown = ", ".join(failed[:4]) + (f" and {len(failed) - 4} more" if len(failed) > 4 else "")
            print(f"caught  {name}: {shown}")
    print(f"{len(faults) - missed} of {len(faults)} faults caught")
    if not a.work:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
