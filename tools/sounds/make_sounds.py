#!/usr/bin/env python3
"""Writes every sound the manifest names as a short WAV file, for the desktop program.

There is no original audio: each name gets a plain stand-in made by its family (the second word
of its manifest line): tick, swish, clink, chime, win, lose, alarm, fanfare or music. A name's
stem gives the file (snd_click.mp3 becomes snd_click.wav); a few cents of pitch taken from the
name tell two sounds of one family apart. Every effect is brought to one loudness, the music
well below it. The output depends only on the manifest and this file, so every run writes the
same bytes. Python's standard library only. Run by the build:
    make_sounds.py --manifest resources/sounds.manifest --out build/sounds [--stamp FILE]
"""
import argparse
import math
import os
import random
import re
import struct
import sys
import wave
import zlib

RATE = 44100
# Loudness of the active part of a sound (its 10 ms frames within 30 dB of its loudest one), as
# a share of full scale, and the highest peak allowed.
EFFECT_RMS = 0.12
MUSIC_RMS = 0.035
PEAK = 0.85
NAME = re.compile(r"^[A-Za-z0-9_.-]+$")


def note(n):
    """The frequency of a note given in semitones from A4."""
    return 440.0 * 2.0 ** (n / 12.0)


C4, D4, E4, F4, G4, A4, B4 = (note(k) for k in (-9, -7, -5, -4, -2, 0, 2))
C5, E5, G5, A5, C6 = (note(k) for k in (3, 7, 10, 12, 15))


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix(into, part, at):
    """Adds part into the buffer from `at` seconds on (the buffer grows as needed)."""
    start = int(round(at * RATE))
    if len(into) < start + len(part):
        into.extend([0.0] * (start + len(part) - len(into)))
    for i, v in enumerate(part):
        into[start + i] += v


def tone(freq, seconds, partials=((1, 1.0),), attack=0.005, decay=None, release=0.01):
    """A tone of the given partials (multiple, level) with a short attack, an exponential decay
    (a time constant in seconds, or none for a held note) and a release to silence."""
    n = int(round(seconds * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        level = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            level *= math.exp(-t / decay)
        left = seconds - t
        if left < release:
            level *= max(0.0, left / release)
        v = 0.0
        for mult, amp in partials:
            v += amp * math.sin(2 * math.pi * freq * mult * t)
        out.append(v * level)
    return out


def noise(seconds, rng, low, high, shape):
    """Band-limited noise: white noise through two one-pole filters (a low pass at `high` less a
    low pass at `low`), under the envelope shape(t) for t from 0 to 1."""
    n = int(round(seconds * RATE))
    a_high = 1 - math.exp(-2 * math.pi * high / RATE)
    a_low = 1 - math.exp(-2 * math.pi * low / RATE)
    y_high = y_low = 0.0
    out = []
    for i in range(n):
        x = rng.uniform(-1.0, 1.0)
        y_high += a_high * (x - y_high)
        y_low += a_low * (x - y_low)
        out.append((y_high - y_low) * shape(i / n))
    return out


# --- Families: each takes the name's pitch factor and its random source ------------------------

def tick(pitch, rng):
    out = tone(1900 * pitch, 0.05, ((1, 1.0), (2.7, 0.3)), attack=0.001, decay=0.008, release=0.005)
    mix(out, noise(0.01, rng, 2000, 9000, lambda t: 1 - t), 0)
    return out


def swish(pitch, rng):
    def shape(t):
        return math.sin(math.pi * min(1.0, t / 0.25) / 2) * (1 - t) ** 1.5
    return noise(0.17, rng, 500 * pitch, 6000 * pitch, shape)


def clink(pitch, rng):
    bell = ((1, 1.0), (1.51, 0.5), (2.76, 0.25))
    out = tone(2637 * pitch, 0.32, bell, attack=0.001, decay=0.06)
    mix(out, tone(3136 * pitch, 0.3, bell, attack=0.001, decay=0.05), 0.07)
    return out


def chime(pitch, rng):
    bell = ((1, 1.0), (2.0, 0.3), (3.0, 0.1))
    out = tone(E5 * pitch, 0.6, bell, attack=0.003, decay=0.22)
    mix(out, tone(A5 * pitch, 0.6, bell, attack=0.003, decay=0.25), 0.12)
    return out


def phrase(notes, pitch, step, last):
    soft = ((1, 1.0), (2, 0.2), (3, 0.12))
    out = []
    for i, freq in enumerate(notes):
        held = last if i == len(notes) - 1 else step * 1.4
        mix(out, tone(freq * pitch, held, soft, attack=0.01, decay=held * 0.6, release=0.04), i * step)
    return out


def win(pitch, rng):
    return phrase((C5, E5, G5, C6), pitch, 0.12, 0.5)


def lose(pitch, rng):
    return phrase((G4, note(-6), C4), pitch, 0.2, 0.5)


def alarm(pitch, rng):
    out = silence(0.6)
    for k in range(3):
        mix(out, tone(1320 * pitch, 0.06, ((1, 1.0), (3, 0.15)), attack=0.002, release=0.02), k * 0.2)
    return out


def fanfare(pitch, rng):
    brass = ((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.2))
    out = []
    for at, freq, held in ((0.0, C5, 0.12), (0.13, C5, 0.12), (0.26, C5, 0.12), (0.4, G5, 0.3), (0.72, C6, 0.5)):
        mix(out, tone(freq * pitch, held, brass, attack=0.02, release=0.05), at)
    return out


def music(pitch, rng):
    """A calm loop of four chords, two seconds each; every chord fades in and out, so the end
    meets the start without a click."""
    chords = ((C4, E4, G4), (A4 / 2, C4, E4), (F4 / 2, A4 / 2, C4), (G4 / 2, B4 / 2, D4))
    out = []
    for i, chord in enumerate(chords):
        part = silence(2.0)
        for k, freq in enumerate((chord[0] / 2,) + chord):
            level = 0.6 if k == 0 else 0.35
            mix(part, [v * level for v in tone(freq * pitch, 2.0, ((1, 1.0), (2, 0.08)), attack=0.4, release=0.6)], 0)
        mix(out, part, i * 2.0)
    return out


FAMILIES = {
    "tick": tick, "swish": swish, "clink": clink, "chime": chime, "win": win, "lose": lose,
    "alarm": alarm, "fanfare": fanfare, "music": music,
}


# --- Loudness and output ----------------------------------------------------------------------

def normalised(samples, target):
    frame = RATE // 100
    levels = []
    for i in range(0, len(samples), frame):
        part = samples[i:i + frame]
        levels.append(math.sqrt(sum(v * v for v in part) / len(part)))
    loudest = max(levels) if levels else 0.0
    if loudest <= 0:
        return samples
    active = [lv for lv in levels if lv >= loudest * 10 ** (-30 / 20)]
    rms = math.sqrt(sum(lv * lv for lv in active) / len(active))
    peak = max(abs(v) for v in samples)
    gain = min(target / rms, PEAK / peak)
    return [v * gain for v in samples]


def write_wav(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    tmp = path + ".part"
    with wave.open(tmp, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data)
    os.replace(tmp, path)


def read_manifest(path):
    """(name, family) pairs; exits with a message on a line it cannot take."""
    entries = []
    with open(path, encoding="utf-8") as src:
        for number, line in enumerate(src, 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            where = "%s:%d" % (path, number)
            if len(words) != 2:
                sys.exit("%s: expected a name and a family" % where)
            name, family = words
            # The stem names a file in the output folder: no folders, nothing hidden.
            if not NAME.match(name) or name.startswith("."):
                sys.exit("%s: %r is not a plain file name" % (where, name))
            if family not in FAMILIES:
                sys.exit("%s: unknown family %r (one of %s)" % (where, family, ", ".join(sorted(FAMILIES))))
            entries.append((name, family))
    return entries


def stem(name):
    return os.path.splitext(name)[0]


def make(name, family):
    seed = zlib.crc32(name.encode("utf-8"))
    pitch = 2.0 ** ((seed % 9 - 4) * 0.01)  # within 4 % either way
    samples = FAMILIES[family](pitch, random.Random(seed))
    return normalised(samples, MUSIC_RMS if family == "music" else EFFECT_RMS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--stamp")
    args = parser.parse_args()
    entries = read_manifest(args.manifest)
    os.makedirs(args.out, exist_ok=True)
    stems = {}
    for name, family in entries:
        if stem(name) in stems:
            sys.exit("%s: %s and %s would write the same file" % (args.manifest, stems[stem(name)], name))
        stems[stem(name)] = name
    for name, family in entries:
        write_wav(os.path.join(args.out, stem(name) + ".wav"), make(name, family))
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as stamp:
            stamp.write("%d sounds\n" % len(entries))
    return 0


if __name__ == "__main__":
    sys.exit(main())
