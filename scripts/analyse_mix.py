#!/usr/bin/env python3
"""Finds when the level's ambient loop, the footsteps and the spray sound in a mix written by
`vexo-farm --audio-out FILE.wav`, from the band each of them keeps to (see scripts/make_sounds.py):

    footsteps  under 150 Hz (low thumps; no other sound goes down there)
    ambient    250-700 Hz   (the drone of mid tones)
    spray      above 4 kHz  (the hiss)

Usage:  python3 scripts/analyse_mix.py A.wav [--json]
Prints, per sound, the stretches (in seconds of the run) in which it sounds. Exit status 1 when one
of the three is never heard or when footsteps and spray sound at the same time for more than a
moment (the player's own source plays one of them at a time). Standard library only.
"""
import array
import json
import math
import os
import sys
import wave

WINDOW = 0.05  # seconds per analysis window
GAP = 0.35     # stretches closer than this are one
SOUNDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "resources", "Sounds")


def read_mono(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise SystemExit(f"{path}: 16-bit PCM expected")
        channels, rate = w.getnchannels(), w.getframerate()
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return [v / 32768.0 for v in data[0::channels]], rate


def one_pole(x, cutoff, rate):
    a = 1.0 - math.exp(-2 * math.pi * cutoff / rate)
    y, s = [], 0.0
    for v in x:
        s += a * (v - s)
        y.append(s)
    return y


def band_powers(x, rate):
    """Per window: (low, mid, high) mean power."""
    step = max(1, rate // 2756)  # decimate to about 2.7 kHz for the low and mid bands
    small = [sum(x[i:i + step]) / step for i in range(0, len(x) - step + 1, step)]
    srate = rate / step
    # Four poles for the low band: a flask's burst (a boom gliding from 260 Hz) stays out of the footsteps'.
    low = one_pole(one_pole(one_pole(one_pole(small, 150, srate), 150, srate), 150, srate), 150, srate)
    below_mid = one_pole(one_pole(small, 250, srate), 250, srate)
    mid_hi = one_pole(one_pole(small, 700, srate), 700, srate)
    mid = [m - b for m, b in zip(mid_hi, below_mid)]
    # Highs: the second difference at the full rate (its gain rises steeply with frequency).
    high = [x[i + 1] - 2 * x[i] + x[i - 1] for i in range(1, len(x) - 1)]
    # Window k is the same stretch of time in both rates: the decimated rate is not a whole number of
    # samples a window, and rounding the window's length instead would drift (a quarter of a second
    # after three minutes).
    def span(k, r):
        return int(round(k * WINDOW * r)), max(int(round((k + 1) * WINDOW * r)), int(round(k * WINDOW * r)) + 1)
    windows = min(int(len(small) / (WINDOW * srate)), int(len(high) / (WINDOW * rate)))
    out = []
    for k in range(windows):
        s0, s1 = span(k, srate)
        f0, f1 = span(k, rate)
        lo = low[s0:s1]
        mi = mid[s0:s1]
        hi = high[f0:f1]
        out.append((sum(v * v for v in lo) / len(lo), sum(v * v for v in mi) / len(mi), sum(v * v for v in hi) / len(hi)))
    return out


def resample(x, rate, to):
    """Linear interpolation to another rate, as the mixer does it."""
    if rate == to:
        return x
    step, out, n = rate / to, [], len(x)
    for i in range(int(n / step)):
        pos = i * step
        k = int(pos)
        frac = pos - k
        nxt = x[k + 1] if k + 1 < n else x[0]
        out.append(x[k] + (nxt - x[k]) * frac)
    return out


def clip_level(name, band, mix_rate, peak=False):
    """A clip's power in its own band, as heard in a mix at `mix_rate`: the median of its windows, or
    the loudest (for thumps)."""
    x, rate = read_mono(os.path.join(SOUNDS, name + ".wav"))
    x = x * max(1, int(math.ceil(2.0 / (len(x) / rate))))  # a few loops, as heard
    x, rate = resample(x, rate, mix_rate), mix_rate
    powers = sorted(p[band] for p in band_powers(x, rate))
    if not powers:
        return 0.0
    return powers[-1] if peak else powers[len(powers) // 2]


def stretches(flags):
    spans = []
    for k, on in enumerate(flags):
        if not on:
            continue
        t0, t1 = k * WINDOW, (k + 1) * WINDOW
        if spans and t0 - spans[-1][1] < GAP:
            spans[-1][1] = t1
        else:
            spans.append([t0, t1])
    return [(round(a, 2), round(b, 2)) for a, b in spans if b - a >= 2 * WINDOW]


def overlap(a, b):
    total = 0.0
    for a0, a1 in a:
        for b0, b1 in b:
            total += max(0.0, min(a1, b1) - max(a0, b0))
    return total


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        raise SystemExit(__doc__)
    x, rate = read_mono(args[0])
    powers = band_powers(x, rate)
    # A sound counts as heard in a window when its band holds a good part of the clip's own level
    # (footsteps: of a thump's peak; the gaps between thumps are bridged by GAP).
    ambient_level = min(clip_level(f"Ambient0{i}", 1, rate) for i in (1, 2, 3))
    levels = {"footsteps": (0, clip_level("Footsteps", 0, rate, peak=True) * 0.1),
              "ambient": (1, ambient_level * 0.05),
              "spray": (2, clip_level("Spray", 2, rate) * 0.3)}
    result = {name: stretches([p[band] > threshold for p in powers]) for name, (band, threshold) in levels.items()}
    both = overlap(result["footsteps"], result["spray"])
    heard = {name: round(sum(b - a for a, b in spans), 2) for name, spans in result.items()}
    if "--json" in sys.argv:
        print(json.dumps({"seconds": round(len(x) / rate, 2), "stretches": result, "heard": heard,
                          "footsteps_with_spray": round(both, 2)}))
    else:
        print(f"{args[0]}: {len(x) / rate:.2f} s")
        for name, spans in result.items():
            shown = ", ".join(f"{a:.2f}-{b:.2f}" for a, b in spans[:12]) + (" ..." if len(spans) > 12 else "")
            print(f"  {name:9s} {heard[name]:7.2f} s in {len(spans)} stretches: {shown}")
        print(f"  footsteps and spray together: {both:.2f} s")
    ok = all(result.values()) and both <= 0.5
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
