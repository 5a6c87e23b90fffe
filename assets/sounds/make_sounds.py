#!/usr/bin/env python3
"""Writes the feedback sounds into this folder: the seven one-second variants of each
timbre (FX, PX, VX 1..7), the timbre files FLUTES, PIANOS and VIBRAS, and MELODY1.
8 kHz, 8-bit mono, so the whole set stays small. Standard library only."""
import math
import os
import wave

RATE = 8000
HERE = os.path.dirname(os.path.abspath(__file__))
# Seven notes of a major scale from C5 (Hz).
SCALE = [523.25, 587.33, 659.26, 698.46, 783.99, 880.00, 987.77]


def flute(f, t):
    vibrato = 1 + 0.004 * math.sin(2 * math.pi * 5 * t)
    attack = min(1.0, t / 0.08)
    return attack * (math.sin(2 * math.pi * f * vibrato * t) + 0.15 * math.sin(4 * math.pi * f * t))


def piano(f, t):
    decay = math.exp(-3.5 * t)
    return decay * sum(a * math.sin(2 * math.pi * f * k * t) for k, a in ((1, 1.0), (2, 0.45), (3, 0.2), (4, 0.1)))


def vibra(f, t):
    tremolo = 1 + 0.3 * math.sin(2 * math.pi * 6 * t)
    return math.exp(-2.0 * t) * tremolo * (math.sin(2 * math.pi * f * t) + 0.1 * math.sin(2 * math.pi * 4 * f * t))


def samples(voice, notes, seconds_each):
    out = []
    n = int(RATE * seconds_each)
    for f in notes:
        raw = [voice(f, i / RATE) for i in range(n)]
        for i in range(min(80, n)):  # a short fade at both ends avoids clicks
            raw[i] *= i / 80
            raw[n - 1 - i] *= i / 80
        out.extend(raw)
    return out


def write(name, values):
    peak = max(1e-9, max(abs(v) for v in values))
    data = bytes(int(128 + 100 * v / peak) for v in values)
    with wave.open(os.path.join(HERE, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    for prefix, timbre, voice in (("FX", "FLUTES.WAV", flute), ("PX", "PIANOS.WAV", piano), ("VX", "VIBRAS.WAV", vibra)):
        for d in range(1, 8):
            write(f"{prefix}{d}.WAV", samples(voice, [SCALE[d - 1]], 1.0))
        write(timbre, samples(voice, [SCALE[0], SCALE[2], SCALE[4], SCALE[6]], 0.25))
    tune = [0, 2, 4, 2, 0, 4, 6, 4, 5, 3, 1, 3, 2, 1, 0, 0]
    write("MELODY1.WAV", samples(flute, [SCALE[i] for i in tune], 0.3))


if __name__ == "__main__":
    main()
