#!/usr/bin/python3
"""Figures of the game's sound mix, from three captures of one battle in the
real window (defaults, music off, effects off; SDL's disk audio, S16 stereo
44.1 kHz) and the headless run of the same battle (which sound was asked for
on which channel in which frame). Run by scripts/mix-check.sh.

Loudness is BS.1770 (K-weighted): blocks of 400 ms, integrated with the
absolute (-70 LUFS) and relative (-10 LU) gates."""
import argparse
import json
import os
import wave

import numpy as np
from scipy import signal

RATE = 44100
FULL = 32767


def k_weighting(rate):
    """The meter's two stages (a +4 dB shelf near 1.7 kHz, a 38 Hz high-pass),
    derived for the rate from their analogue prototypes."""
    k = np.tan(np.pi * 1681.974450955533 / rate)
    q = 0.7071752369554196
    vh = 10 ** (3.999843853973347 / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf_b = [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0]
    shelf_a = [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    k = np.tan(np.pi * 38.13547087602444 / rate)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    high_b = [1, -2, 1]
    high_a = [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    return (shelf_b, shelf_a), (high_b, high_a)


def weighted_power(x, rate=RATE):
    """Per-sample K-weighted power summed over the channels; x is (n, channels)."""
    (sb, sa), (hb, ha) = k_weighting(rate)
    y = signal.lfilter(hb, ha, signal.lfilter(sb, sa, x, axis=0), axis=0)
    return (y * y).sum(axis=1)


def lufs(ms):
    return -0.691 + 10 * np.log10(np.maximum(ms, 1e-15))


def block_means(power, block, step):
    c = np.concatenate([[0.0], np.cumsum(power)])
    starts = np.arange(0, max(len(power) - block + 1, 1), step)
    return (c[np.minimum(starts + block, len(power))] - c[starts]) / block


def integrated(power, rate=RATE):
    blocks = block_means(power, int(0.4 * rate), int(0.1 * rate))
    blocks = blocks[lufs(blocks) > -70]
    if len(blocks) == 0:
        return float("-inf")
    gate = lufs(blocks.mean()) - 10
    blocks = blocks[lufs(blocks) > gate]
    return float(lufs(blocks.mean())) if len(blocks) else float("-inf")


def largest(power, seconds, rate=RATE):
    """The loudest window of the given length."""
    n = int(seconds * rate)
    if len(power) < n:
        return float(lufs(power.sum() / n))
    return float(lufs(block_means(power, n, 1).max()))


def read_raw(path):
    data = np.fromfile(path, dtype="<i2")
    return data[: len(data) // 2 * 2].reshape(-1, 2)


def read_wave(path):
    with wave.open(path, "rb") as w:
        raw = w.readframes(w.getnframes())
        x = np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32768
        return x.reshape(-1, w.getnchannels())[:, 0], w.getframerate()


def db(x):
    return 20 * np.log10(max(x, 1e-12))


SLOT_FILES = {0: "wav_gun77", 1: "wav_gun127", 2: "wav_gun200", 3: "wav_gun300", 4: "wav_gun400",
              6: "wav_cannon75", 8: "wav_cannon200", 10: "wav_bombfall", 11: "wav_rocket", 12: "wav_crush",
              13: "wav_bomb", 14: "wav_roll", 15: "wav_landing", 16: "wav_nodamage", 18: "wav_gshot",
              30: "wav_cursor", 31: "wav_select", 32: "wav_cancel", 35: "wav_engine"}
ROLES = {"wav_bomb": "bomb", "wav_crush": "crash", "wav_cannon200": "cannon 20 mm", "wav_cannon75": "cannon 75 mm",
         "wav_gun77": "gun 7.7 mm", "wav_gun127": "gun 12.7 mm", "wav_gun200": "gun 20 mm", "wav_gun300": "gun 30 mm",
         "wav_gun400": "gun 40 mm", "wav_bombfall": "whistle", "wav_rocket": "rocket", "wav_roll": "roll",
         "wav_nodamage": "damaging hit (16)", "wav_gshot": "harmless hit (18)", "wav_landing": "landing",
         "wav_engine": "engine", "wav_cursor": "menu cursor", "wav_select": "menu select", "wav_cancel": "menu cancel"}


def probe_rows(raw, marks, waves, row):
    """The window backend alone (tools/mixprobe): a bomb whose channel is given
    to a whistle 300 ms in, then a gun burst on two channels, then one shot."""
    x = read_raw(raw).astype(np.float64) / 32768
    at = {}
    for line in open(marks):
        what, ms = line.split()
        at[what] = int(ms) / 1000
    env = np.abs(x).max(axis=1)
    first = int(np.argmax(env > 0.001))

    def onset(t):  # the first sound after the step's time (the device plays it a little later)
        i = first + int((t - 0.08) * RATE)
        return i + int(np.argmax(env[i:] > 0.001))

    up = {slot: signal.resample_poly(w, RATE // r, 1) * 10 ** (-2 / 20) for slot, (w, r) in waves.items()}
    cut = first + int(at["takeover"] * RATE)
    seg = x[cut - int(0.01 * RATE): cut + int(0.05 * RATE)]
    step = np.abs(np.diff(seg, axis=0)).max()
    played = at["takeover"] - at["bomb"]
    own = np.abs(np.diff(up[13][int((played - 0.05) * RATE): int((played + 0.1) * RATE)])).max() + \
        np.abs(np.diff(up[10][: int(0.1 * RATE)])).max()
    # How fast the bomb dies away at the take-over: 1 ms levels, from the last
    # one before the fall to the first 40 dB under it.
    k = int(0.001 * RATE)
    p = (x[cut - 20 * k: cut + 40 * k] ** 2).sum(axis=1)
    lv = np.array([10 * np.log10(p[j: j + k].mean() + 1e-12) for j in range(0, len(p) - k + 1, k)])
    top = int(np.argmax(lv[:26]))
    below = np.nonzero(lv[top:] < lv[top] - 40)[0]
    fall = "%d ms" % below[0] if len(below) else "more than %d ms" % (len(lv) - top)
    row("take-over, window backend alone (bomb 300 ms in, given to the whistle)",
        "the bomb falls 40 dB (from %.0f dBFS) in %s; largest sample step %.3f FS (the two waves' own there: %.3f)"
        % (lv[top], fall, step, own))
    burst, single = onset(at["burst"]), onset(at["single"])
    lb = largest(weighted_power(x[burst: burst + int(0.45 * RATE)]), 0.4)
    ls = largest(weighted_power(x[single: single + int(0.45 * RATE)]), 0.4)
    row("gun burst on two channels, window backend alone", "%.1f LUFS against %.1f for one shot (%+.1f dB); peak %.2f FS"
        % (lb, ls, lb - ls, np.abs(x[burst: burst + int(0.2 * RATE)]).max()))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--game", required=True)
    ap.add_argument("--seconds", type=float, default=62)
    a = ap.parse_args()

    # ---- the battle's sound calls, headless ----
    frames = [json.loads(line) for line in open(os.path.join(a.out, "battle.jsonl"))]
    launch = next(f["frame"] for f in frames if any(s["slot"] == 35 for s in f.get("sounds", [])))
    start = next(f["frame"] for f in frames if f["frame"] > launch and f["GameState"] == "gsBattle")
    end = start + int(a.seconds * 60)
    piece = next((m["name"] for f in frames if f["frame"] == start for m in f.get("music", []) if m["op"] == "play"), "?")
    waves = {}
    for slot, name in SLOT_FILES.items():
        path = os.path.join(a.game, "wav", name + ".wav")
        if os.path.exists(path):
            waves[slot] = read_wave(path)
    length = {slot: len(x) / r for slot, (x, r) in waves.items()}

    # Channels as the game's sound component keeps them: a sound plays for its
    # wave's length unless its channel is given to another or stopped.
    playing = {}  # channel -> (slot, start frame)
    plays = []    # (slot, frame, pan, volume, channel)
    cuts = []     # (slot, seconds played, frame)
    busy_frames = 0
    for f in frames:
        n = f["frame"]
        for m in f.get("music", []):
            if m["op"] == "play" and n >= launch:  # the transition stops every effect channel
                for slot, at in playing.values():
                    if (n - at) / 60 < length.get(slot, 0):
                        cuts.append((slot, (n - at) / 60, n))
                playing.clear()
        for s in f.get("sounds", []):
            ch = s["channel"]
            if ch in playing:
                slot, at = playing[ch]
                if (n - at) / 60 < length.get(slot, 0):
                    cuts.append((slot, (n - at) / 60, n))
            playing[ch] = (s["slot"], n)
            if start <= n < end:
                plays.append((s["slot"], n, s["pan"], s["volume"], ch))
        if start <= n < end:
            live = sum(1 for slot, at in playing.values() if (n - at) / 60 < length.get(slot, 0))
            busy_frames += live >= 8
    cuts = [c for c in cuts if start <= c[2] < end]

    # ---- the captures ----
    caps = {}
    for name in ("defaults", "music-off", "effects-off"):
        x = read_raw(os.path.join(a.out, name + ".raw")).astype(np.float64)
        caps[name] = (x, int(open(os.path.join(a.out, name + ".launch")).read()) // 4)

    # From the headless run's time (frames since the launch / 60) to the
    # capture's (seconds since the launch): the window runs its frames at its
    # own pace and the disk driver writes at its own. The envelope the trace
    # predicts (each sound's wave at its volume, 5 ms steps) is matched to the
    # effects-alone capture's for each 6 s, and a line fitted to the lags.
    hop = int(0.005 * RATE)
    fx_all, fx_at = caps["music-off"]
    horizon = (end - launch) / 60 + 4
    cap_env = np.log10(1e-7 + block_means((fx_all[fx_at: fx_at + int(horizon * RATE)] / 32768) ** 2 @ np.ones(2),
                                          hop, hop))
    want = np.zeros(int(horizon / 0.005))
    for f in frames:
        for snd in f.get("sounds", []):
            if f["frame"] < launch or snd["slot"] not in waves:
                continue
            x, r = waves[snd["slot"]]
            e = block_means(x ** 2, max(1, int(0.005 * r)), max(1, int(0.005 * r))) * 10 ** (snd["volume"] / 1000)
            i = int((f["frame"] - launch) / 60 / 0.005)
            k = min(len(e), len(want) - i)
            if k > 0:
                want[i: i + k] += e[:k]
    want = np.log10(1e-7 + want)
    seg = int(6 / 0.005)
    points = []
    for s0 in range(int(((start - launch) / 60) / 0.005), int(((end - launch) / 60) / 0.005) - seg, seg // 2):
        best = None
        for lag in range(-int(4 / 0.005), int(1 / 0.005)):
            if s0 + lag < 0 or s0 + lag + seg > len(cap_env):
                continue
            with np.errstate(invalid="ignore", divide="ignore"):
                c = np.corrcoef(cap_env[s0 + lag: s0 + lag + seg], want[s0: s0 + seg])[0, 1]
            if np.isfinite(c) and (best is None or c > best[0]):
                best = (c, lag)
        if best and best[0] > 0.5:
            points.append(((s0 + seg / 2) * 0.005, best[1] * 0.005))
    if len(points) >= 2:
        slope, lag0 = np.polyfit([p[0] for p in points], [p[1] for p in points], 1)
    else:
        slope, lag0 = 0.0, points[0][1] if points else 0.0

    def since_launch(t):
        return t + lag0 + slope * t

    ts = (start - launch) / 60
    first = since_launch(ts)

    def pos(frame):
        """Seconds into the battle window of the captures for a frame of the headless run."""
        return since_launch((frame - launch) / 60) - first

    n = int((since_launch((end - launch) / 60) - first) * RATE)

    def window(name):
        x, at = caps[name]
        i = at + int(first * RATE)
        return x[i: i + n] / 32768

    power = {name: weighted_power(window(name)) for name in caps}

    rows = []

    def row(what, value):
        rows.append((what, value))

    music = window("effects-off")
    row("music alone in the game (%s, %d s of battle)" % (piece, a.seconds),
        "%.1f LUFS integrated; peak %.1f dBFS" % (integrated(power["effects-off"]), db(np.abs(music).max())))
    # The menu's piece, in the capture before the battle (between the menu's start and the launch).
    xm, t0m = caps["effects-off"]
    launch_at = t0m - round((start - launch) / 60 * RATE)
    menu = xm[max(0, launch_at - int(6 * RATE)): launch_at] / 32768
    row("music alone, the menu's piece (6 s before the launch)",
        "%.1f LUFS integrated; peak %.1f dBFS" % (integrated(weighted_power(menu)), db(np.abs(menu).max())))
    row("effects alone", "%.1f LUFS integrated" % integrated(power["music-off"]))
    row("the whole mix at the defaults", "%.1f LUFS integrated; peak %.1f dBFS" %
        (integrated(power["defaults"]), db(np.abs(window("defaults")).max())))

    # 400 ms blocks holding an effect: the effect alone against the music alone.
    block = int(0.4 * RATE)
    fx_blocks = lufs(block_means(power["music-off"], block, block))
    mu_blocks = lufs(block_means(power["effects-off"], block, block))
    nb = min(len(fx_blocks), len(mu_blocks))
    fx_blocks, mu_blocks = fx_blocks[:nb], mu_blocks[:nb]
    asked = np.zeros(nb, bool)
    for slot, f, *_ in plays:
        t = pos(f)
        for b in range(int(t / 0.4), min(len(asked), int((t + length.get(slot, 0)) / 0.4) + 1)):
            asked[b] = True
    held = asked & (fx_blocks > -60)
    diff = fx_blocks[held] - mu_blocks[held]
    row("400 ms blocks with an effect: effect minus music",
        "median %+.1f LU; the effects are louder than the music in %.0f %% of %d blocks" %
        (np.median(diff), 100 * np.mean(diff > 0), held.sum()))

    for name in caps:
        x, _ = caps[name]
        w = window(name) * 32768
        row("samples at full scale, %s" % name,
            "%d in the battle (%d in the whole capture); %d above -1 dBFS" %
            ((np.abs(w) >= FULL).sum(), (np.abs(x) >= FULL).sum(), (np.abs(w) > 32768 * 10 ** (-1 / 20)).sum()))

    by_slot = {}
    for slot, played, _ in cuts:
        by_slot.setdefault(slot, []).append(played)
    count = {}
    for slot, *_ in plays:
        count[slot] = count.get(slot, 0) + 1
    detail = []
    for slot, name in ((13, "bombs"), (12, "crashes"), (10, "whistles")):
        c = by_slot.get(slot, [])
        if count.get(slot):
            detail.append("%s %d %% of %d plays (median %.0f %% of %.1f s)" % (
                name, 100 * len(c) / count[slot], count[slot],
                100 * np.median(c) / length[slot] if c else 0, length[slot]))
    row("sounds taken over mid-play", "%d of %d (%.0f %%); all 8 channels busy in %.0f %% of frames; %s" % (
        len(cuts), len(plays), 100 * len(cuts) / max(len(plays), 1), 100 * busy_frames / (end - start),
        "; ".join(detail)))

    # Doubled bursts: the same wave at the same pan in the same frame on two channels.
    seen = {}
    for slot, f, pan, vol, ch in plays:
        seen.setdefault((slot, f, pan, vol), []).append(ch)
    doubled = [(k, v) for k, v in seen.items() if len(v) >= 2]

    # Levels by role: each wave as the game plays it at the defaults (SeVol 2:
    # -2 dB; at pan 0 on both sides), loudest 400 ms.
    roles = []
    for slot, (x, r) in waves.items():
        stereo = np.stack([x, x], axis=1) * 10 ** (-2 / 20)
        roles.append((largest(weighted_power(stereo, r), 0.4, r), ROLES[SLOT_FILES[slot]]))
    roles.sort(reverse=True)
    row("loudness by role (largest 400 ms, LUFS, as played at the defaults)",
        "; ".join("%s %.1f" % (role, level) for level, role in roles))
    if doubled:
        row("doubled gun bursts (same wave, pan, frame, two channels)", "%d in the battle" % len(doubled))

    probe = os.path.join(a.out, "probe.raw")
    if os.path.exists(probe):
        probe_rows(probe, os.path.join(a.out, "probe.txt"), waves, row)

    width = max(len(w) for w, _ in rows)
    print()
    print("| %-*s | %s |" % (width, "what", "measured"))
    print("|%s|%s|" % ("-" * (width + 2), "-" * 10))
    for w, v in rows:
        print("| %-*s | %s |" % (width, w, v))


if __name__ == "__main__":
    main()
