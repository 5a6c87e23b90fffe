#!/usr/bin/env python3
"""Writes the feedback sounds into this folder: the seven one-second variants (1.25 s
long) of each timbre (FX, PX, VX 1..7), the timbre files FLUTES, PIANOS and VIBRAS,
and the melodies MELODY1 to MELODY3 of a little over two minutes each. 8-bit mono, 8 kHz for the short
sounds and 4 kHz for the melodies (their notes stay well under 2 kHz), so the whole set
stays small. Standard library only; the same notes every time."""
import math
import os
import random
import wave

RATE = 8000
MELODY_RATE = 4000
MELODY_SECONDS = 124
# A "one-second" variant rings a quarter second longer: a block of the instrument takes
# a second of sampling and about 0.15 s of transfer and analysis, and the next block's
# variant takes over without a silence in between.
VARIANT_SECONDS = 1.25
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


def samples(voice, notes, seconds_each, rate=RATE):
    out = []
    n = int(rate * seconds_each)
    for f in notes:
        raw = [voice(f, i / rate) if f else 0.0 for i in range(n)]
        for i in range(min(80, n)):  # a short fade at both ends avoids clicks
            raw[i] *= i / 80
            raw[n - 1 - i] *= i / 80
        out.extend(raw)
    return out


def melody_notes(seed, beats):
    """A tune over a four-chord round (I vi IV V in C): each beat a note of the bar's
    chord or a step of the scale next to the last note, a rest now and then at the
    end of a phrase, repeated phrases varied by the seed."""
    rng = random.Random(seed)
    c4 = 261.63
    scale = [c4 * 2 ** (s / 12) for s in (0, 2, 4, 5, 7, 9, 11, 12, 14, 16)]
    chords = [(0, 2, 4, 7), (5, 7, 9, 2), (3, 5, 7, 0), (4, 6, 8, 1)]
    notes, degree = [], 2
    phrases = {}
    while len(notes) < beats:
        bar = len(notes) // 4
        key = (seed + bar // 4) % 3 if bar % 8 >= 4 else None
        if key in phrases:  # a phrase heard before comes back
            notes.extend(phrases[key])
            continue
        phrase = []
        for b in range(16):
            chord = chords[(bar + b // 4) % 4]
            if rng.random() < 0.55:
                degree = rng.choice(chord)
            else:
                degree = max(0, min(len(scale) - 1, degree + rng.choice((-1, 1))))
            phrase.append(None if b == 15 and rng.random() < 0.5 else scale[degree])
        if key is not None:
            phrases[key] = phrase
        notes.extend(phrase)
    return notes[:beats]


def write(name, values, rate=RATE):
    peak = max(1e-9, max(abs(v) for v in values))
    data = bytes(int(128 + 100 * v / peak) for v in values)
    with wave.open(os.path.join(HERE, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(rate)
        w.writeframes(data)


def main():
    for prefix, timbre, voice in (("FX", "FLUTES.WAV", flute), ("PX", "PIANOS.WAV", piano), ("VX", "VIBRAS.WAV", vibra)):
        for d in range(1, 8):
            write(f"{prefix}{d}.WAV", samples(voice, [SCALE[d - 1]], VARIANT_SECONDS))
        write(timbre, samples(voice, [SCALE[0], SCALE[2], SCALE[4], SCALE[6]], 0.25))
    for number, (voice, beat) in enumerate(((flute, 0.40), (piano, 0.35), (vibra, 0.45)), start=1):
        beats = int(MELODY_SECONDS / beat) + 1
        write(f"MELODY{number}.WAV", samples(voice, melody_notes(number, beats), beat, MELODY_RATE), MELODY_RATE)


if __name__ == "__main__":
    main()
