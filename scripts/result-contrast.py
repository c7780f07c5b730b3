#!/usr/bin/python3
"""Contrast of the result screen's lines against what is behind them, measured
from the pixels of a screenshot (orvtool run --shot, or the real window's).

Every line of the result screen is drawn in one of a few colours. The pixels
of exactly such a colour are the cores of its letters; those of one line are
grouped, and what lies around the line (a ring 3 to 6 pixels outside its
letters, leaving out the letters of other lines and their shadows) is what the
letters must stand out from. Printed per line: the colour, the line's box, the
contrast ratio (WCAG 2) against the median of the ring and, for the worst
case, against its brightest tenth. Exits 1 when a line's ratio against the
median is below --min (default 4.5).

  scripts/result-contrast.py SHOT.png [SHOT.png ...] [--box L,T,R,B] [--min 4.5]

--box limits the search to the result screen's area (default 140,60,600,440,
which leaves out the instrument panel, the radar and the frame rate).
"""
import argparse
import sys

import numpy as np
from PIL import Image
from scipy import ndimage

COLOURS = {
    "white": (255, 255, 255),
    "pale green": (192, 220, 192),
    "yellow": (255, 255, 0),
    "cyan": (0, 255, 255),
    "red": (255, 0, 0),
    "orange": (255, 160, 64),
}


def luminance(rgb):
    c = np.asarray(rgb, dtype=float) / 255.0
    lin = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return lin[..., 0] * 0.2126 + lin[..., 1] * 0.7152 + lin[..., 2] * 0.0722


def ratio(a, b):
    hi, lo = max(a, b), min(a, b)
    return (hi + 0.05) / (lo + 0.05)


def measure(path, box, minimum):
    img = np.asarray(Image.open(path).convert("RGB")).astype(np.int32)
    h, w, _ = img.shape
    l, t, r, b = box
    area = np.zeros((h, w), bool)
    area[t:b, l:r] = True
    lum = luminance(img)
    worst = None
    rows = []
    # Every line's letters with their edges and shadows, so that a ring leaves them out.
    any_ink = np.zeros((h, w), bool)
    for rgb in COLOURS.values():
        any_ink |= np.all(img == rgb, axis=2) & area
    any_text = ndimage.binary_dilation(any_ink, structure=np.ones((3, 3), bool), iterations=2)
    for name, rgb in COLOURS.items():
        ink = np.all(img == rgb, axis=2) & area
        if ink.sum() < 12:
            continue
        # Letters of one line lie close together; lines are 15 or more pixels apart.
        joined = ndimage.binary_dilation(ink, structure=np.ones((3, 15), bool))
        labels, n = ndimage.label(joined)
        for k in range(1, n + 1):
            core = ink & (labels == k)
            if core.sum() < 12:
                continue
            ys, xs = np.nonzero(core)
            letters = ndimage.binary_dilation(core, structure=np.ones((5, 5), bool), iterations=1)
            outer = ndimage.binary_dilation(core, structure=np.ones((13, 13), bool), iterations=1)
            ring = outer & ~ndimage.binary_dilation(letters, structure=np.ones((3, 3), bool)) & ~any_text
            behind = lum[ring]
            if behind.size == 0:
                continue
            text_l = float(luminance(rgb))
            median = ratio(text_l, float(np.median(behind)))
            bright = ratio(text_l, float(np.percentile(behind, 90)))
            rows.append((ys.min(), xs.min(), name, xs.max(), ys.max(), median, bright))
            worst = median if worst is None else min(worst, median)
    rows.sort()
    print(path)
    for y0, x0, name, x1, y1, median, bright in rows:
        print(f"  {name:10s} x {x0:3d}-{x1:3d} y {y0:3d}-{y1:3d}  {median:5.2f} : 1  (brightest tenth {bright:5.2f} : 1)")
    if worst is None:
        print("  no result-screen lines found")
        return False
    ok = worst >= minimum
    print(f"  lowest: {worst:.2f} : 1 over {len(rows)} lines -> {'ok' if ok else 'BELOW ' + str(minimum)}")
    return ok


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("shots", nargs="+")
    p.add_argument("--box", default="140,60,600,440")
    p.add_argument("--min", type=float, default=4.5)
    a = p.parse_args()
    box = tuple(int(v) for v in a.box.split(","))
    ok = all([measure(s, box, a.min) for s in a.shots])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
