#!/usr/bin/env python3
"""Synthesises every sound of the game into assets/resources/Sounds/*.wav (mono, 22050 Hz, 16-bit).

Standard library only, and a fixed seed: running it again gives the same bytes. The files are
committed; run this after changing a sound:  python3 scripts/make_sounds.py

Each sound keeps to its own band so that a mix can be taken apart by ear or by analysis:
footsteps are low thumps (under 200 Hz, the only sound down there), the spray a high hiss (above 4 kHz), the level ambients a
quiet drone of mid tones (300-700 Hz) with wind around 1 kHz and a few birds near 2-3.5 kHz; the one-shot effects are short tonal blips.
Loops are built to join without a click (whole cycles per loop, noise cross-faded over the seam).
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "resources", "Sounds")
rng = random.Random(20261230)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(dst, src, at=0.0, gain=1.0):
    start = int(round(at * RATE))
    need = start + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def tone(freq, seconds, attack=0.005, decay=None, shape="sine", glide=0.0):
    """A note with a quick attack and an exponential (or linear) fade. `glide`: octaves over its length."""
    n = int(round(seconds * RATE))
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq * (2.0 ** (glide * t / seconds))
        phase += 2 * math.pi * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        else:  # a soft bell: fundamental and two partials
            v = math.sin(phase) + 0.35 * math.sin(2.01 * phase) + 0.15 * math.sin(3.03 * phase)
            v /= 1.5
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-t / decay) if decay else (1.0 - i / n)
        out.append(v * env)
    return out


def noise(seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def lowpass(x, cutoff):
    a = 1.0 - math.exp(-2 * math.pi * cutoff / RATE)
    y, s = [], 0.0
    for v in x:
        s += a * (v - s)
        y.append(s)
    return y


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [v - l for v, l in zip(x, low)]


def envelope(x, attack, decay):
    out = []
    for i, v in enumerate(x):
        t = i / RATE
        out.append(v * min(1.0, t / attack) * math.exp(-t / decay))
    return out


def fade_out(x, seconds):
    n = min(len(x), int(round(seconds * RATE)))
    for i in range(n):
        x[len(x) - n + i] *= 1.0 - (i + 1) / n
    return x


def loop_seam(x, seconds):
    """Cross-fades the last `seconds` into the first, so the loop of the rest joins smoothly."""
    n = int(round(seconds * RATE))
    body, tail = x[:-n], x[-n:]
    for i in range(n):
        w = i / n
        body[i] = body[i] * w + tail[i] * (1.0 - w)
    return body


def normalise(x, peak):
    top = max(abs(v) for v in x) or 1.0
    return [v * peak / top for v in x]


# ---- the sounds ---------------------------------------------------------------------------------


def footsteps():
    """Two soft steps in half a second (the run cycle), looped while the player runs."""
    out = silence(0.5)
    for at in (0.0, 0.25):
        thump = [a + b for a, b in zip(envelope(lowpass(noise(0.12), 180), 0.004, 0.03),
                                       tone(95, 0.12, attack=0.003, decay=0.035, glide=-0.5))]
        add(out, thump, at + 0.01, 1.0)
    return normalise(out[: int(0.5 * RATE)], 0.45)


def spray():
    """An even hiss with a slight flutter, looped while the player paints."""
    length = 1.2
    hiss = highpass(highpass(noise(length + 0.1), 4500), 4500)
    flutter = [1.0 + 0.15 * math.sin(2 * math.pi * 5.0 * i / RATE) for i in range(len(hiss))]  # 6 cycles per loop
    return normalise(loop_seam([h * f for h, f in zip(hiss, flutter)], 0.1), 0.3)


def hit():
    body = envelope(highpass(lowpass(noise(0.16), 2500), 500), 0.002, 0.03)
    return fade_out(normalise(add(body, tone(340, 0.16, attack=0.002, decay=0.04, glide=-0.4), 0, 0.8), 0.55), 0.02)


def take_resource():
    return fade_out(normalise(tone(660, 0.12, attack=0.003, decay=0.05, glide=0.8), 0.45), 0.02)


def flask_burst():
    boom = tone(260, 0.5, attack=0.002, decay=0.1, glide=-0.2)
    crack = envelope(highpass(lowpass(noise(0.5), 2500), 400), 0.001, 0.08)
    splash = envelope(highpass(noise(0.5), 2000), 0.02, 0.12)
    out = add(add(boom, crack, 0, 0.8), splash, 0, 0.3)
    return fade_out(normalise(out, 0.6), 0.05)


def enter_zone():
    out = tone(784, 0.18, decay=0.07, shape="bell")
    add(out, tone(1047, 0.22, decay=0.08, shape="bell"), 0.09)
    return fade_out(normalise(out, 0.35), 0.03)


def refill_flask():
    out = silence(0.0)
    for k, at in enumerate((0.0, 0.08, 0.16)):
        add(out, tone(520 - 60 * k, 0.09, attack=0.004, decay=0.03, glide=-0.9), at)
    return fade_out(normalise(out, 0.4), 0.02)


def set_paint():
    return fade_out(normalise(tone(440, 0.1, attack=0.004, decay=0.035, glide=-1.0), 0.4), 0.02)


def set_resource():
    click = envelope(highpass(noise(0.08), 800), 0.001, 0.012)
    return fade_out(normalise(add(click, tone(330, 0.08, attack=0.002, decay=0.02), 0, 0.6), 0.45), 0.01)


def painted():
    out = silence(0.0)
    for k, f in enumerate((523.25, 659.25, 783.99, 1046.5)):
        add(out, tone(f, 0.3, decay=0.1, shape="bell"), 0.07 * k)
    return fade_out(normalise(out, 0.4), 0.05)


def land():
    thud = envelope(highpass(lowpass(noise(0.15), 900), 300), 0.002, 0.03)
    return fade_out(normalise(add(thud, tone(280, 0.15, decay=0.04, glide=-0.3), 0, 0.8), 0.4), 0.02)


def resource_get():
    out = tone(988, 0.2, decay=0.06, shape="bell")
    add(out, tone(1319, 0.18, decay=0.06, shape="bell"), 0.05)
    return fade_out(normalise(out, 0.35), 0.03)


def open_zone():
    out = silence(0.0)
    for k, f in enumerate((392.0, 493.88, 587.33, 783.99)):
        add(out, tone(f, 0.8 - 0.1 * k, attack=0.01, decay=0.25, shape="bell"), 0.1 * k)
    return fade_out(normalise(out, 0.45), 0.08)


def rescue():
    out = silence(0.0)
    melody = [(523.25, 0.0), (659.25, 0.12), (783.99, 0.24), (1046.5, 0.36), (783.99, 0.54), (1046.5, 0.66)]
    for f, at in melody:
        add(out, tone(f, 0.35, decay=0.12, shape="bell"), at)
    return fade_out(normalise(out, 0.45), 0.1)


def ambient(chord, birds, wind_center, seconds=6.0):
    """A level's background: a quiet chord (whole cycles per loop), soft wind, a few birds inside the loop."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    for k, f in enumerate(chord):
        f = round(f * seconds) / seconds  # whole cycles: the loop joins without a click
        swell = 2 * math.pi * (k + 1) / seconds  # a slow swell per voice, also whole cycles
        for i in range(n):
            t = i / RATE
            out[i] += math.sin(2 * math.pi * f * t) * (0.6 + 0.4 * math.sin(swell * t + k))
    # Wind: noise in a band around `wind_center` (above the footsteps' band, below the spray's).
    wind = highpass(lowpass(lowpass(noise(seconds + 0.5), wind_center * 1.5), wind_center * 1.5), wind_center / 1.5)
    wind = normalise(loop_seam(wind, 0.5), 1.0)
    gust = [0.6 + 0.4 * math.sin(2 * math.pi * 2 * i / n) for i in range(n)]  # two gusts per loop
    out = [o / len(chord) + 0.25 * w * g for o, w, g in zip(out, wind, gust)]
    for at, f in birds:
        chirp = silence(0.0)
        for j in range(3):
            add(chirp, tone(f * (1 + 0.04 * j), 0.07, attack=0.005, decay=0.025, glide=0.3), 0.09 * j)
        add(out, chirp, at, 0.5)
    return normalise(out[:n], 0.18)


SOUNDS = {
    "Footsteps": footsteps,
    "Spray": spray,
    "Hit": hit,
    "TakeResource": take_resource,
    "FlaskBurst": flask_burst,
    "EnterZone": enter_zone,
    "RefillFlask": refill_flask,
    "SetPaint": set_paint,
    "SetResource": set_resource,
    "Painted": painted,
    "Land": land,
    "ResourceGet": resource_get,
    "OpenZone": open_zone,
    "Rescue": rescue,
    "Ambient01": lambda: ambient((392.0, 493.88, 587.33), [(1.1, 2200), (3.7, 2500)], 1000),
    "Ambient02": lambda: ambient((349.23, 440.0, 523.25), [(0.8, 2600), (2.4, 2300), (4.6, 2700)], 1200),
    "Ambient03": lambda: ambient((329.63, 415.3, 493.88, 659.25), [(2.0, 2100)], 900),
}


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples))
    return path


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in SOUNDS.items():
        samples = make()
        write(name, samples)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s", file=sys.stderr)


if __name__ == "__main__":
    main()
