#!/usr/bin/python3
"""Every kind of damage done to every kind of file the game reads, each run
through the game (or the tool that reads that file as the game does) under a
time limit, and judged:

  reported  a report names the file (or the folder it lies in) or, for the
            tools, they refuse it and say why
  harmless  no report, and the file is still a good file of its kind by a
            check of its own here (independent of the game's), or it is an
            optional file that is missing (the defaults apply)
  HANG      the run did not end within the time limit
  SILENT    no report, though the file is no good: silent damage

Prints the table (damage kinds down, file kinds across) and the totals;
exit status 1 when any cell is HANG or SILENT.

    scripts/damage-check.sh [BUILD]      (BUILD defaults to build/)
"""
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build")
TOOL = os.path.join(BUILD, "orvtool")
GAME = os.path.join(BUILD, "game")
LIMIT = 30  # seconds a run may take

# ---- the damage kinds: each makes path (whose good bytes are given) damaged ----


def put(path, data):
    with open(path, "wb") as f:
        f.write(data)


def flips(good, seed):
    """Bits flipped here and there in the first 4 KB: the headers and what
    every reader takes first."""
    b = bytearray(good)
    rng = random.Random(seed)
    span = min(len(b), 4096)
    for _ in range(max(4, span // 128)):
        i = rng.randrange(span)
        b[i] ^= 1 << rng.randrange(8)
    return bytes(b)


def garbage(good, seed):
    rng = random.Random(seed)
    return bytes(rng.randrange(256) for _ in range(max(64, len(good))))


def huge(path):
    with open(path, "wb") as f:
        f.truncate(64 << 20)  # sparse: 64 MB of zeros


DAMAGES = [
    ("missing", lambda p, g: None),
    ("empty", lambda p, g: put(p, b"")),
    ("cut in half", lambda p, g: put(p, g[: len(g) // 2])),
    ("cut in the header", lambda p, g: put(p, g[:11])),
    ("bits flipped near the start", lambda p, g: put(p, flips(g, 7))),
    ("random bytes", lambda p, g: put(p, garbage(g, 11))),
    ("zeros", lambda p, g: put(p, bytes(len(g)))),
    ("another file after it", lambda p, g: put(p, g + garbage(g[:300], 13))),
    ("64 MB", lambda p, g: huge(p)),
    ("a FIFO", lambda p, g: os.mkfifo(p)),
    ("a folder", lambda p, g: os.mkdir(p)),
    ("a dangling link", lambda p, g: os.symlink(p + ".nowhere", p)),
    ("a link to itself", lambda p, g: os.symlink(os.path.basename(p), p)),
]

# ---- independent checks: is a file still a good file of its kind? ----


def ok_tool(*cmd):
    try:
        return subprocess.run(cmd, capture_output=True, timeout=LIMIT).returncode == 0
    except subprocess.TimeoutExpired:
        return False


def regular(path):
    return os.path.isfile(path)  # a link to a regular file is one too


def good_bmp(path):
    """A plain bitmap whose header is sound and whose rows are all there
    (what follows them is no part of the picture)."""
    if not regular(path) or os.path.getsize(path) >= (64 << 20):
        return False
    b = open(path, "rb").read()
    if len(b) < 54 or b[:2] != b"BM":
        return False
    u32 = lambda at: int.from_bytes(b[at : at + 4], "little")
    off, info = u32(10), u32(14)
    w, h = int.from_bytes(b[18:22], "little", signed=True), int.from_bytes(b[22:26], "little", signed=True)
    bpp, comp = int.from_bytes(b[28:30], "little"), u32(30)
    if info < 40 or w <= 0 or h == 0 or bpp not in (1, 4, 8, 16, 24, 32) or comp not in (0, 3):
        return False
    return off >= 14 + info and off + (w * bpp + 31) // 32 * 4 * abs(h) <= len(b)


def good_wav(path):
    return regular(path) and os.path.getsize(path) < (32 << 20) and ok_tool("soxi", path)


def good_zip(path):
    return regular(path) and os.path.getsize(path) > 0 and ok_tool("unzip", "-tqq", path)


def good_midi(path):
    if not regular(path):
        return False
    b = open(path, "rb").read()
    if len(b) < 14 or b[:4] != b"MThd" or int.from_bytes(b[4:8], "big") != 6:
        return False
    tracks, at = int.from_bytes(b[10:12], "big"), 14
    for _ in range(tracks):
        if b[at : at + 4] != b"MTrk":
            return False
        n = int.from_bytes(b[at + 4 : at + 8], "big")
        body = b[at + 8 : at + 8 + n]
        if len(body) != n or not body.endswith(b"\xff\x2f\x00"):
            return False
        at += 8 + n
    return True


def text_lines(b, encodings=("cp932",)):
    for e in encodings:
        try:
            t = b.decode(e)
        except UnicodeDecodeError:
            continue
        if any(ord(c) < 32 and c not in "\r\n\t" for c in t):
            return None
        return t.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    return None


def good_brief(path, codes):
    if not regular(path):
        return False
    lines = text_lines(open(path, "rb").read())
    if lines is None:
        return False
    text = "".join(lines)
    return all(("[" + c) in text and (c + "]") in text for c in codes)


def good_ini(lines, required=(), notes=False):
    """INI lines: sections, keys and comments (and, with notes, any other text
    line, which the reader passes over as the system's reader always has)."""
    if lines is None:
        return False
    sections = set()
    for line in lines:
        t = line.strip()
        if not t or t.startswith(";"):
            continue
        m = re.fullmatch(r"\[([^\]]*)\]", t)
        if m:
            sections.add(m.group(1).lower())
        elif not re.fullmatch(r"[^=]+=.*", t) and not notes:
            return False
    return all(r.lower() in sections for r in required)


def absent(path):
    """No file, or a link to none: an optional file the game does without."""
    if os.path.islink(path):
        return not os.path.lexists(os.path.join(os.path.dirname(path), os.readlink(path)))
    return not os.path.exists(path)


def good_options(path):
    if absent(path):
        return True  # the defaults
    if not regular(path):
        return False
    lines = text_lines(open(path, "rb").read(), ("ascii",))
    if not good_ini(lines):
        return False
    ints = {"ablend", "sevol", "bgmvol", "autorec", "force60loop", "easymode", "revcontrol", "noframeskip",
            "fskipthresh", "left", "top", "width", "height", "maximized", "fullscreen", "smooth"}
    for line in lines:
        m = re.fullmatch(r"\s*([^=]+?)\s*=\s*(.*?)\s*", line)
        if m and m.group(1).lower() in ints and not re.fullmatch(r"[+-]?(\d+|0[xX][0-9a-fA-F]+|\$[0-9a-fA-F]+)",
                                                                   m.group(2)):
            return False
    return True


def good_pilot(path):
    if absent(path):
        return True  # no pilot yet
    if not regular(path):
        return False
    b = open(path, "rb").read()
    at = b.rfind(b"[Check]\r\nSum=")
    if at < 0:
        return False
    return b[at:] == b"[Check]\r\nSum=%08X\r\n" % (zlib.crc32(b[:at]) & 0xFFFFFFFF)


def good_apm(path):
    if not regular(path):
        return False
    b = open(path, "rb").read()
    if b.startswith(b"\xef\xbb\xbf"):
        b = b[3:]
    return good_ini(text_lines(b, ("utf-8", "cp932")), ("Mission", "Camp1", "Camp2", "PlayerUnit"), notes=True)


# ---- running the game on a damaged folder ----


def run_game(work, script, frames):
    """orvtool run in work (already a copy); every report and box of the run."""
    trace = os.path.join(work, "..", "trace.jsonl")
    cmd = [TOOL, "run", "--dir", work, "--in-place", "--frames", str(frames), "--no-draw", "--seed", "1", "--trace",
           trace]
    if script:
        sp = os.path.join(work, "..", "script.txt")
        put(sp, script.encode())
        cmd += ["--input", sp]
    try:
        r = subprocess.run(cmd, capture_output=True, timeout=LIMIT, cwd=work)
    except subprocess.TimeoutExpired:
        return None
    texts = [r.stdout.decode("utf-8", "replace"), r.stderr.decode("utf-8", "replace")]
    if os.path.exists(trace):
        for line in open(trace, encoding="utf-8", errors="replace"):
            try:
                texts += json.loads(line).get("reports", [])
            except ValueError:
                pass
    return "\n".join(texts)


def run_tool(args):
    try:
        r = subprocess.run([TOOL] + args, capture_output=True, timeout=LIMIT)
    except subprocess.TimeoutExpired:
        return None, None
    return r.returncode, r.stdout.decode("utf-8", "replace") + r.stderr.decode("utf-8", "replace")


def mission_codes():
    """The codes the built-in missions look their briefing up by."""
    text = "".join(text_lines(open(os.path.join(GAME, "brief.orv"), "rb").read()))
    return sorted(set(re.findall(r"\[([A-Z]+[0-9]+)", text)) & set(re.findall(r"([A-Z]+[0-9]+)\]", text)))


CODES = mission_codes()

# The title, the menu (its music plays), tutorial 1's briefing and aircraft
# choice, and its battle (every picture of a battle loaded): the road of
# tests/e2e/tutorial1.txt.
ROAD = open(os.path.join(ROOT, "tests", "e2e", "tutorial1.txt")).read()
PILOTS = "30 z\n140 z\n150 z\n"  # main menu, game mode, campaign: the pilot page reads the record


def sample_pilot():
    """A pilot record as the game writes it: a fresh pilot made on the pilot page."""
    tmp = tempfile.mkdtemp(prefix="orv-dc-pilot-")
    try:
        w = os.path.join(tmp, "g")
        subprocess.run([TOOL, "run", "--work", w, "--frames", "200", "--no-draw", "--input", "/dev/stdin"],
                       input=(PILOTS + "165 z\n").encode(), capture_output=True, timeout=LIMIT)
        return open(os.path.join(w, "Pilot.orv"), "rb").read()
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def sample_replay():
    tmp = tempfile.mkdtemp(prefix="orv-dc-replay-")
    try:
        subprocess.run([TOOL, "sim", "999", "--frames", "300", "--record", os.path.join(tmp, "r.orvrep")],
                       capture_output=True, timeout=LIMIT)
        return open(os.path.join(tmp, "r.orvrep"), "rb").read()
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


# Each file kind: the file in the game folder, its good bytes, how the game
# reads it, what a report of it contains, and the check of a good file.
def in_game(script, frames, names):
    def run(work):
        out = run_game(work, script, frames)
        if out is None:
            return "HANG"
        return "reported" if any(n in out for n in names) else None

    return run


KINDS = [
    # name, file (relative), good bytes, runner(work) -> verdict/None, good(path)
    ("orv.qda", "orv.qda", None, in_game(ROAD, 700, ["orv.qda"]), good_zip),
    ("bmp/Sk_Sea.bmp", "bmp/Sk_Sea.bmp", None, in_game(ROAD, 700, ["Sk_Sea.bmp", "/bmp "]), good_bmp),
    ("wav/wav_gun77.wav", "wav/wav_gun77.wav", None, in_game(ROAD, 700, ["wav_gun77.wav", "/wav "]), good_wav),
    ("wav/Bgm2.mid", "wav/Bgm2.mid", None, in_game(ROAD, 700, ["Bgm2.mid", "bgm2.mid", "/wav "]), good_midi),
    ("brief.orv", "brief.orv", None, in_game(ROAD, 700, ["brief.orv"]), lambda p: good_brief(p, CODES)),
    ("Options.orv", "Options.orv",
     b"[OPTION]\r\nABLEND=0\r\nSeVol=3\r\nBGMVol=0\r\nAutoRec=1\r\nForce60Loop=0\r\nEasyMode=1\r\n"
     b"RevControl=1\r\nNoFrameSkip=0\r\nFSkipThresh=55\r\n[WINDOW]\r\nLeft=10\r\nTop=10\r\nWidth=640\r\n"
     b"Height=480\r\n", in_game(ROAD, 700, ["Options.orv"]), good_options),
    ("Pilot.orv", "Pilot.orv", "pilot", in_game(PILOTS, 200, ["Pilot.orv"]), good_pilot),
    ("Append/*.apm", "Append/sample1.apm", None, "check", good_apm),  # checked as a copy outside Append/
    ("replay/*.orvrep", "replay/last.orvrep", "replay", "replay", lambda p: False),
]


def cell(kind, damage, tmp):
    name, rel, good, runner, is_good = kind
    work = os.path.join(tmp, "g")
    shutil.rmtree(tmp, ignore_errors=True)
    os.makedirs(tmp)
    # The copy is made by the tool (its own way of copying the game folder).
    subprocess.run([TOOL, "run", "--work", work, "--frames", "1", "--no-draw"], capture_output=True, timeout=LIMIT)
    path = os.path.join(work, rel)
    if good == "pilot":
        good = PILOT
    elif good == "replay":
        good = REPLAY
    elif good is None:
        good = open(path, "rb").read()
    if runner == "check":
        # orvtool check puts its own copy of the file into Append/.
        path = os.path.join(tmp, "mission.apm")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.lexists(path):
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        else:
            os.remove(path)
    damage[1](path, good)
    # Judged as it is now: the game may mend what it writes.
    still_good = is_good(path)
    if runner == "check":
        code, out = run_tool(["check", path, "--dir", work])
        verdict = "HANG" if code is None else ("reported" if code != 0 else None)
    elif runner == "replay":
        code, out = run_tool(["replay", path, "--verify", "--dir", work])
        verdict = "HANG" if code is None else ("reported" if code != 0 else None)
    else:
        verdict = runner(work)
    if verdict:
        return verdict
    return "harmless" if still_good else "SILENT"


def main():
    global PILOT, REPLAY
    if not os.access(TOOL, os.X_OK):
        print("no %s: build first" % TOOL, file=sys.stderr)
        return 2
    PILOT = sample_pilot()
    REPLAY = sample_replay()
    tmp = tempfile.mkdtemp(prefix="orv-damage-")
    table = {}
    try:
        for d in DAMAGES:
            for k in KINDS:
                table[(d[0], k[0])] = cell(k, d, os.path.join(tmp, "cell"))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    widths = [max(len(d[0]) for d in DAMAGES)] + [max(len(k[0]), 8) for k in KINDS]
    print("| " + " | ".join(["damage".ljust(widths[0])] + [k[0].ljust(w) for k, w in zip(KINDS, widths[1:])]) + " |")
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for d in DAMAGES:
        row = [d[0].ljust(widths[0])] + [table[(d[0], k[0])].ljust(w) for k, w in zip(KINDS, widths[1:])]
        print("| " + " | ".join(row) + " |")
    counts = {}
    for v in table.values():
        counts[v] = counts.get(v, 0) + 1
    print()
    print("%d cases: %d reported, %d harmless, %d hangs, %d silent damages" %
          (len(table), counts.get("reported", 0), counts.get("harmless", 0), counts.get("HANG", 0),
           counts.get("SILENT", 0)))
    return 1 if counts.get("HANG", 0) or counts.get("SILENT", 0) else 0


if __name__ == "__main__":
    sys.exit(main())
