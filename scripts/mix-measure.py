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
                for ch, (slot, at) in list(playing.items()):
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
        at = int(open(os.path.join(a.out, name + ".launch")).read()) // 4
        t0 = at + round((start - launch) / 60 * RATE)
        caps[name] = (x, t0)
    n = int(a.seconds * RATE)

    def window(name, lo=0.0, hi=None):
        x, t0 = caps[name]
        return x[t0 + int(lo * RATE): t0 + (n if hi is None else int(hi * RATE))] / 32768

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
    asked = np.zeros(len(fx_blocks), bool)
    for slot, f, *_ in plays:
        t = (f - start) / 60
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

    # How a taken-over sound ends: the largest step from one sample to the
    # next within 30 ms of each take-over, against the largest a wave has of
    # its own (at the default volume, at the mixer's rate).
    fx, t0 = caps["music-off"]
    own = max(np.abs(np.diff(signal.resample_poly(x, RATE // r, 1) if r != RATE else x)).max()
              for x, r in waves.values()) * 10 ** (-2 / 20)
    steps = []
    for slot, played, f in cuts:
        at = t0 + round((f - start) / 60 * RATE)
        seg = fx[max(at - int(0.01 * RATE), 1): at + int(0.03 * RATE)] / 32768
        if len(seg) > 1:
            steps.append(np.abs(np.diff(seg, axis=0)).max())
    whole = np.abs(np.diff(window("music-off"), axis=0)).max()
    row("largest sample step (effects alone)", "%.3f FS at a take-over (median %.3f), %.3f anywhere; a wave's own largest: %.3f FS"
        % (max(steps) if steps else 0, np.median(steps) if steps else 0, whole, own))

    # Doubled bursts: the same wave at the same pan in the same frame on two channels.
    seen = {}
    for slot, f, pan, vol, ch in plays:
        seen.setdefault((slot, f, pan, vol), []).append(ch)
    doubled = [(k, v) for k, v in seen.items() if len(v) >= 2]

    # Levels by role: each wave as the game plays it at the defaults (SeVol 2:
    # -2 dB; at pan 0 on both sides), loudest 400 ms; and the same measured in
    # the window, where the player's own sound (pan 0, full volume) starts with
    # nothing else sounding for 400 ms.
    live = []
    for slot, f, pan, vol, ch in plays:
        live.append(((f - start) / 60, (f - start) / 60 + length.get(slot, 0)))
    fxp = power["music-off"]
    roles = []
    for slot, (x, r) in waves.items():
        name = SLOT_FILES[slot]
        stereo = np.stack([x, x], axis=1) * 10 ** (-2 / 20)
        level = largest(weighted_power(stereo, r), 0.4, r)
        heard = []
        for s2, f, pan, vol, ch in plays:
            if s2 != slot or pan != 0 or vol != -200 or seen[(s2, f, pan, vol)] != [ch]:
                continue
            t = (f - start) / 60
            if any(lo < t + 0.4 and hi > t and not (abs(lo - t) < 1e-9) for lo, hi in live):
                continue
            i = int(t * RATE)
            seg = fxp[i: i + int(0.45 * RATE)]
            if len(seg) > int(0.4 * RATE):
                heard.append(largest(seg, 0.4))
        roles.append((level, ROLES[name], slot, heard))
    roles.sort(reverse=True)
    row("loudness by role (largest 400 ms, LUFS)", "; ".join(
        "%s %.1f%s" % (role, level, " (window %.1f, n=%d)" % (np.median(h), len(h)) if h else "")
        for level, role, slot, h in roles))
    dl = []
    for (slot, f, pan, vol), chs in doubled:
        t = (f - start) / 60
        i = int(t * RATE)
        seg = fxp[i: i + int(0.45 * RATE)]
        if len(seg) > int(0.4 * RATE):
            dl.append(largest(seg, 0.4))
    single = {slot: level for level, _, slot, _ in roles}
    if doubled:
        slots = sorted({k[0] for k, _ in doubled})
        row("doubled gun bursts (same wave, pan, frame, two channels)",
            "%d; in the window %.1f LUFS median (one shot of %s: %.1f)" % (
                len(doubled), np.median(dl) if dl else float("nan"),
                ROLES[SLOT_FILES[slots[0]]], single.get(slots[0], float("nan"))))

    width = max(len(w) for w, _ in rows)
    print()
    print("| %-*s | %s |" % (width, "what", "measured"))
    print("|%s|%s|" % ("-" * (width + 2), "-" * 10))
    for w, v in rows:
        print("| %-*s | %s |" % (width, w, v))


if __name__ == "__main__":
    main()
