#!/usr/bin/env python3
"""Writes the built-in UI sounds under assets/sounds.

    tools/make_sounds.py

click.wav: a 40 ms tick, a 1.8 kHz sine that swells in over 1.5 ms (no pop at the start),
decays exponentially and fades to exact silence over the last 5 ms (no pop at the end either).
Peak -6 dBFS; mono, 16-bit, 44.1 kHz, which the app plays without resampling.
"""

import math
import os
import struct
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOUNDS = os.path.join(ROOT, "assets", "sounds")

RATE = 44100
PEAK = 10 ** (-6 / 20)  # -6 dBFS


def click():
    frames = int(RATE * 0.040)
    attack, release = 0.0015, 0.005
    frequency, decay = 1800.0, 0.008  # decay: time constant in seconds
    length = frames / RATE
    samples = []
    for i in range(frames):
        t = i / RATE
        envelope = math.exp(-t / decay)
        if t < attack:
            envelope *= 0.5 - 0.5 * math.cos(math.pi * t / attack)
        tail = length - t
        if tail < release:
            envelope *= 0.5 - 0.5 * math.cos(math.pi * tail / release)
        samples.append(envelope * math.sin(2 * math.pi * frequency * t))
    scale = PEAK / max(abs(s) for s in samples)
    return [round(s * scale * 32767) for s in samples]


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main():
    write_wav(os.path.join(SOUNDS, "click.wav"), click())


if __name__ == "__main__":
    main()
