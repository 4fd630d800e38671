#!/usr/bin/env python3
"""scripts/analyse_mix.py on a made mix: the ambient loop throughout, footsteps from 60.0 s to 61.0 s,
then the spray from 61.0 s to 62.2 s with a loud flask burst at 61.5 s. Each sound is found where it is, a
minute into the mix as at its start; the two player sounds one after the other do not count as heard
together, nor does the burst count as footsteps."""
import array
import json
import os
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SOUNDS = os.path.join(ROOT, "assets", "resources", "Sounds")
RATE = 44100


def clip(name):
    with wave.open(os.path.join(SOUNDS, name + ".wav"), "rb") as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2
        data = array.array("h", w.readframes(w.getnframes()))
        factor = RATE // w.getframerate()
    return [v for v in data for _ in range(factor)]


def lay(mix, samples, start, end, gain=1.0):
    """Loops `samples` into `mix` from `start` to `end` seconds."""
    for i in range(int(start * RATE), int(end * RATE)):
        mix[i] += samples[(i - int(start * RATE)) % len(samples)] * gain


def main():
    mix = [0.0] * (70 * RATE)
    lay(mix, clip("Ambient01"), 0, 70, 0.5)
    lay(mix, clip("Footsteps"), 60.0, 61.0)
    lay(mix, clip("Spray"), 61.0, 62.2)
    burst = clip("FlaskBurst")
    lay(mix, burst, 61.5, 61.5 + len(burst) / RATE, 1.5)
    frames = array.array("h", (max(-32768, min(32767, int(v))) for v in mix for _ in range(2)))
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "mix.wav")
        with wave.open(path, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(frames.tobytes())
        run = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "analyse_mix.py"), path, "--json"],
                             capture_output=True, text=True)
    result = json.loads(run.stdout)
    problems = []
    steps = [s for s in result["stretches"]["footsteps"] if s[1] > 55]
    spray = result["stretches"]["spray"]
    if len(steps) != 1 or abs(steps[0][0] - 60.0) > 0.05:
        problems.append(f"footsteps from 60.0 s, found {steps}")
    if len(spray) != 1 or abs(spray[0][0] - 61.0) > 0.05 or abs(spray[0][1] - 62.2) > 0.1:
        problems.append(f"spray from 61.0 s to 62.2 s, found {spray}")
    if result["footsteps_with_spray"] > 0.1:
        problems.append(f"footsteps and spray heard together for {result['footsteps_with_spray']} s")
    if run.returncode != 0:
        problems.append(f"exit status {run.returncode}")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
