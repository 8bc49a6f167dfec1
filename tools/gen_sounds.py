#!/usr/bin/env python3
"""Synthesises the game's sounds: every sound cue and the two music loops.

Writes 16-bit mono WAV files at 22050 Hz under content/Sounds/. The output is deterministic: the noise
comes from a generator with a fixed seed and nothing depends on the clock, so running the tool again
rewrites the same bytes.

    python3 tools/gen_sounds.py            # writes into content/Sounds/
    python3 tools/gen_sounds.py --out DIR  # somewhere else (for a look before committing)
    python3 tools/gen_sounds.py --check    # fails when the committed files differ from what it would write
"""

import argparse
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


# ---------------------------------------------------------------------------------------------- buffers


class Buffer:
    """A mono float buffer that notes are mixed into. A looping buffer wraps what runs past its end back
    to its start, so a music loop has no seam."""

    def __init__(self, seconds, looping=False):
        self.data = [0.0] * int(round(seconds * RATE))
        self.looping = looping

    def mix(self, samples, at_seconds, gain=1.0):
        start = int(round(at_seconds * RATE))
        n = len(self.data)
        for i, s in enumerate(samples):
            j = start + i
            if j >= n:
                if not self.looping:
                    break
                j %= n
            self.data[j] += s * gain


def normalised(samples, peak):
    top = max((abs(s) for s in samples), default=0.0)
    if top <= 0:
        return samples
    k = peak / top
    return [s * k for s in samples]


def write_wav(path, samples):
    frames = bytearray()
    for s in samples:
        v = int(round(max(-1.0, min(1.0, s)) * 32767))
        frames += struct.pack("<h", v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


# ---------------------------------------------------------------------------------------------- building blocks


def note_hz(name):
    """'A4' -> 440 Hz; sharps as 'C#5', flats as 'Eb4'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12.0)


def envelope(i, n, attack, release, sustain_curve=0.0):
    """Linear attack, optional exponential sag, linear release; times in samples."""
    t = i / RATE
    a = min(1.0, i / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / release) if release > 0 else 1.0
    sag = math.exp(-sustain_curve * t) if sustain_curve else 1.0
    return a * r * sag


def wave_at(kind, phase):
    p = phase % 1.0
    if kind == "sine":
        return math.sin(TAU * p)
    if kind == "triangle":
        return 4.0 * abs(p - 0.5) - 1.0
    if kind == "square":
        return 1.0 if p < 0.5 else -1.0
    if kind == "saw":
        return 2.0 * p - 1.0
    raise ValueError(kind)


def tone(freq, seconds, kind="sine", attack=0.01, release=0.05, decay=0.0, vibrato=0.0, lowpass=None,
         glide_to=None):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    y = 0.0
    alpha = None
    if lowpass:
        alpha = 1.0 - math.exp(-TAU * lowpass / RATE)
    for i in range(n):
        f = freq
        if glide_to is not None:
            f = freq * (glide_to / freq) ** (i / max(1, n - 1))
        if vibrato:
            f *= 1.0 + 0.006 * math.sin(TAU * vibrato * i / RATE)
        phase += f / RATE
        s = wave_at(kind, phase)
        if alpha is not None:
            y += alpha * (s - y)
            s = y
        out.append(s * envelope(i, n, attack * RATE, release * RATE, decay))
    return out


def noise(rng, seconds, lowpass=None, highpass=None, attack=0.002, release=0.05, decay=0.0):
    n = int(seconds * RATE)
    out = []
    lp = hp = 0.0
    a_lp = 1.0 - math.exp(-TAU * lowpass / RATE) if lowpass else None
    a_hp = 1.0 - math.exp(-TAU * highpass / RATE) if highpass else None
    for i in range(n):
        s = rng.uniform(-1.0, 1.0)
        if a_lp is not None:
            lp += a_lp * (s - lp)
            s = lp
        if a_hp is not None:
            hp += a_hp * (s - hp)
            s = s - hp
        out.append(s * envelope(i, n, attack * RATE, release * RATE, decay))
    return out


def pluck(rng, freq, seconds, brightness=0.5, damping=0.996):
    """A plucked string (delay line with an averaging filter)."""
    period = max(2, int(RATE / freq))
    line = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    # Softer attack: pre-filter the excitation.
    for _ in range(int((1.0 - brightness) * 4)):
        line = [(line[i] + line[i - 1]) * 0.5 for i in range(period)]
    n = int(seconds * RATE)
    out = []
    idx = 0
    for i in range(n):
        cur = line[idx]
        nxt = line[(idx + 1) % period]
        line[idx] = damping * 0.5 * (cur + nxt)
        out.append(cur * envelope(i, n, 0.001 * RATE, 0.03 * RATE))
        idx = (idx + 1) % period
    return out


def bell(freq, seconds, decay=4.0):
    """Inharmonic partials decaying at different speeds: a small bell or chime."""
    partials = [(1.0, 1.0), (2.76, 0.5), (5.4, 0.25), (8.93, 0.12)]
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for ratio, amp in partials:
            s += amp * math.sin(TAU * freq * ratio * t) * math.exp(-decay * ratio * 0.6 * t)
        out.append(s * envelope(i, n, 0.002 * RATE, 0.02 * RATE))
    return out


def drum(rng, seconds, start_hz, end_hz, noise_amount=0.3, decay=18.0):
    """A pitched body that falls in pitch, plus a burst of noise: kick, tom or thud."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = end_hz + (start_hz - end_hz) * math.exp(-t * 30.0)
        phase += f / RATE
        body = math.sin(TAU * phase) * math.exp(-decay * t)
        hiss = rng.uniform(-1.0, 1.0) * noise_amount * math.exp(-decay * 2.5 * t)
        out.append((body + hiss) * envelope(i, n, 0.001 * RATE, 0.01 * RATE))
    return out


def mix(length_seconds, parts):
    """parts: (samples, start seconds, gain)."""
    buf = Buffer(length_seconds)
    for samples, at, gain in parts:
        buf.mix(samples, at, gain)
    return buf.data


# ---------------------------------------------------------------------------------------------- effects


def btn_click(rng):
    click = tone(1800, 0.035, "sine", attack=0.0005, release=0.01, decay=60)
    tick = noise(rng, 0.01, highpass=3000, attack=0.0005, release=0.005)
    return normalised(mix(0.05, [(click, 0, 1.0), (tick, 0, 0.4)]), 0.7)


def dialog_open(rng):
    sweep = tone(420, 0.2, "sine", attack=0.03, release=0.08, glide_to=900)
    air = noise(rng, 0.2, lowpass=2500, highpass=600, attack=0.05, release=0.1)
    return normalised(mix(0.22, [(sweep, 0, 1.0), (air, 0, 0.25)]), 0.6)


def level_up(rng):
    parts = []
    for k, name in enumerate(["C5", "E5", "G5", "C6"]):
        parts.append((tone(note_hz(name), 0.18, "square", attack=0.004, release=0.06, lowpass=3000), 0.07 * k,
                      0.5))
    parts.append((bell(note_hz("C6"), 0.5, decay=5.0), 0.28, 0.6))
    return normalised(mix(0.8, parts), 0.8)


def skill_point(rng):
    parts = [(bell(note_hz("E6"), 0.7, 4.0), 0.0, 0.7), (bell(note_hz("B6"), 0.6, 4.5), 0.09, 0.6),
             (bell(note_hz("E7"), 0.5, 5.0), 0.18, 0.4)]
    return normalised(mix(0.8, parts), 0.75)


def injure(rng):
    thud = drum(rng, 0.16, 180, 70, noise_amount=0.6, decay=22)
    crack = noise(rng, 0.05, lowpass=3500, attack=0.0005, release=0.03)
    return normalised(mix(0.17, [(thud, 0, 1.0), (crack, 0, 0.35)]), 0.7)


def win_cheer(rng):
    # A crowd: many voices of bandpassed noise swelling and falling, over a bright major chord.
    length = 1.8
    parts = []
    for v in range(14):
        start = rng.uniform(0.0, 0.35)
        dur = rng.uniform(0.9, 1.4)
        centre = rng.uniform(500, 1600)
        parts.append((noise(rng, dur, lowpass=centre * 1.6, highpass=centre * 0.6, attack=0.15, release=0.5),
                      start, 0.5))
    for name in ["C5", "E5", "G5", "C6"]:
        parts.append((tone(note_hz(name), 1.2, "saw", attack=0.05, release=0.5, lowpass=2200, vibrato=5.5),
                      0.05, 0.12))
    return normalised(mix(length, parts), 0.8)


def victory(rng):
    # A fanfare: pick-up notes, then a held major chord with a drum under it.
    phrase = [("G4", 0.0, 0.14), ("G4", 0.16, 0.14), ("C5", 0.32, 0.25), ("E5", 0.6, 0.25), ("G5", 0.88, 1.1)]
    parts = []
    for name, at, dur in phrase:
        parts.append((tone(note_hz(name), dur, "saw", attack=0.015, release=0.12, lowpass=2600, vibrato=5.0),
                      at, 0.45))
    for name in ["C4", "E4", "G4"]:
        parts.append((tone(note_hz(name), 1.1, "saw", attack=0.04, release=0.5, lowpass=1400), 0.88, 0.22))
    parts.append((drum(rng, 0.5, 140, 55, noise_amount=0.2, decay=8), 0.88, 0.7))
    parts.append((bell(note_hz("G6"), 0.9, 3.5), 0.9, 0.25))
    return normalised(mix(2.1, parts), 0.85)


def defeat(rng):
    # A slow falling minor phrase ending low.
    phrase = [("G4", 0.0, 0.4), ("F4", 0.42, 0.4), ("Eb4", 0.84, 0.4), ("D4", 1.26, 0.35), ("C4", 1.6, 1.0)]
    parts = []
    for name, at, dur in phrase:
        parts.append((tone(note_hz(name), dur, "triangle", attack=0.03, release=0.2, vibrato=4.0), at, 0.6))
    for name in ["C3", "Eb3", "G3"]:
        parts.append((tone(note_hz(name), 1.0, "saw", attack=0.1, release=0.6, lowpass=700), 1.6, 0.15))
    return normalised(mix(2.7, parts), 0.75)


def battle_start_0(rng):
    # The banner appears: a deep war drum.
    return normalised(mix(0.6, [(drum(rng, 0.6, 150, 48, noise_amount=0.25, decay=7), 0, 1.0)]), 0.85)


def battle_start_1(rng):
    # The swords come in: a ringing metal schwing.
    ring = []
    n = int(0.6 * RATE)
    for i in range(n):
        t = i / RATE
        s = (math.sin(TAU * 2350 * t) * 0.5 + math.sin(TAU * 3420 * t) * 0.35 + math.sin(TAU * 5110 * t) * 0.2)
        ring.append(s * math.exp(-6.0 * t) * envelope(i, n, 0.003 * RATE, 0.05 * RATE))
    swish = noise(rng, 0.25, highpass=2500, attack=0.08, release=0.1)
    return normalised(mix(0.76, [(swish, 0, 0.6), (ring, 0.15, 0.7)]), 0.75)


def battle_start_2(rng):
    # Swords meet the shield: a heavy impact with a noisy tail.
    boom = drum(rng, 0.9, 110, 38, noise_amount=0.5, decay=5)
    crash = noise(rng, 0.7, lowpass=5000, highpass=300, attack=0.001, release=0.4, decay=5)
    clang = bell(note_hz("A5"), 0.5, 6.0)
    return normalised(mix(0.95, [(boom, 0, 1.0), (crash, 0, 0.45), (clang, 0, 0.3)]), 0.9)


def boss_enter(rng):
    # A low horn over two heavy drum beats.
    horn = tone(note_hz("D2"), 1.6, "saw", attack=0.25, release=0.5, lowpass=500, vibrato=3.0)
    horn5 = tone(note_hz("A2"), 1.6, "saw", attack=0.3, release=0.5, lowpass=500, vibrato=3.3)
    parts = [(horn, 0.0, 0.6), (horn5, 0.0, 0.35), (drum(rng, 0.6, 120, 40, 0.3, 7), 0.0, 0.9),
             (drum(rng, 0.6, 120, 40, 0.3, 7), 0.55, 0.9)]
    return normalised(mix(1.8, parts), 0.85)


EFFECTS = {
    "btn_click": btn_click,
    "dialogOpen": dialog_open,
    "levelUp": level_up,
    "skillPoint": skill_point,
    "injure": injure,
    "winCheer": win_cheer,
    "victory": victory,
    "defeat": defeat,
    "battleStart0": battle_start_0,
    "battleStart1": battle_start_1,
    "battleStart2": battle_start_2,
    "bossEnter": boss_enter,
}


# ---------------------------------------------------------------------------------------------- music


def chord_notes(root, minor):
    r = note_hz(root)
    third = 2 ** ((3 if minor else 4) / 12.0)
    fifth = 2 ** (7 / 12.0)
    return [r, r * third, r * fifth]


def home_background(rng):
    """A calm camp loop: 96 beats a minute, four bars of C, Am, F, G; a soft pad, a walking bass and a
    plucked melody."""
    beat = 60.0 / 96
    bars = [("C4", False), ("A3", True), ("F3", False), ("G3", False)]
    buf = Buffer(beat * 4 * len(bars), looping=True)
    melody = [
        ["E5", None, "G5", "E5", "D5", None, "C5", None],
        ["C5", None, "E5", "A5", "G5", None, "E5", None],
        ["F5", None, "A5", "F5", "E5", None, "C5", "D5"],
        ["D5", None, "G5", None, "B4", None, "D5", None],
    ]
    for b, (root, minor) in enumerate(bars):
        t0 = b * 4 * beat
        for f in chord_notes(root, minor):
            buf.mix(tone(f, 4 * beat, "triangle", attack=0.35, release=0.6, vibrato=4.5), t0, 0.09)
        bass_root = note_hz(root) / 2
        for k, mult in enumerate([1.0, 1.5, 1.0, 1.5]):
            buf.mix(tone(bass_root * mult, beat * 0.9, "sine", attack=0.01, release=0.2, decay=1.5),
                    t0 + k * beat, 0.28)
        for k, name in enumerate(melody[b]):
            if name:
                buf.mix(pluck(rng, note_hz(name), beat * 1.4, brightness=0.4, damping=0.997),
                        t0 + k * beat / 2, 0.32)
    return normalised(buf.data, 0.7)


def game_background(rng):
    """The battle loop: 128 beats a minute, eight bars over Am, F, C, G; driving bass eighths, kick and
    snare, and a square lead."""
    beat = 60.0 / 128
    prog = [("A3", True), ("F3", False), ("C4", False), ("G3", False)] * 2
    buf = Buffer(beat * 4 * len(prog), looping=True)
    kick = drum(rng, 0.3, 160, 50, noise_amount=0.15, decay=14)
    snare = mix(0.22, [(noise(rng, 0.2, lowpass=6000, highpass=900, attack=0.001, release=0.1, decay=14), 0, 1.0),
                       (tone(200, 0.12, "triangle", attack=0.001, release=0.05, decay=25), 0, 0.5)])
    hat = noise(rng, 0.05, highpass=6000, attack=0.001, release=0.03, decay=50)
    lead_a = ["A4", "C5", "E5", "C5", "D5", "C5", "B4", "G4"]
    lead_b = ["A4", "A4", "C5", "D5", "E5", "G5", "E5", "D5"]
    for b, (root, minor) in enumerate(prog):
        t0 = b * 4 * beat
        for f in chord_notes(root, minor):
            buf.mix(tone(f, 4 * beat, "saw", attack=0.05, release=0.3, lowpass=900), t0, 0.05)
        bass = note_hz(root) / 2
        for k in range(8):
            f = bass * (2.0 if k % 4 == 3 else 1.0)
            buf.mix(tone(f, beat * 0.45, "square", attack=0.003, release=0.05, lowpass=600), t0 + k * beat / 2,
                    0.16)
        for k in range(4):
            buf.mix(kick, t0 + k * beat, 0.55)
            if k % 2 == 1:
                buf.mix(snare, t0 + k * beat, 0.35)
        for k in range(8):
            buf.mix(hat, t0 + k * beat / 2 + beat / 4, 0.12)
        # The lead plays in the second half of the loop, answering the first half's chords.
        if b >= 4:
            line = lead_a if b % 2 == 0 else lead_b
            for k, name in enumerate(line):
                buf.mix(tone(note_hz(name), beat * 0.45, "square", attack=0.005, release=0.08, lowpass=2400,
                             vibrato=5.0), t0 + k * beat / 2, 0.13)
        else:
            buf.mix(pluck(rng, note_hz(root) * 2, beat * 2, brightness=0.6), t0, 0.3)
            buf.mix(pluck(rng, note_hz(root) * 3, beat * 2, brightness=0.6), t0 + 2 * beat, 0.25)
    return normalised(buf.data, 0.7)


MUSIC = {
    "HomeBackground": home_background,
    "GameBackground": game_background,
}


# ---------------------------------------------------------------------------------------------- main


def render_all():
    """name -> samples, in a fixed order, each from its own seeded generator so one sound's change leaves
    the others as they were."""
    out = {}
    for index, (name, fn) in enumerate(list(EFFECTS.items()) + list(MUSIC.items())):
        rng = random.Random(1000 + index)
        out[name] = fn(rng)
    return out


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.join(os.path.dirname(here), "content", "Sounds")
    parser = argparse.ArgumentParser(description="Synthesise the game's sounds into WAV files.")
    parser.add_argument("--out", default=default_out, help="folder to write into (default: content/Sounds)")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when the files in the folder differ from what would be written")
    args = parser.parse_args(argv)

    sounds = render_all()
    if args.check:
        import tempfile

        stale = []
        with tempfile.TemporaryDirectory() as tmp:
            for name, samples in sounds.items():
                fresh = os.path.join(tmp, name + ".wav")
                write_wav(fresh, samples)
                target = os.path.join(args.out, name + ".wav")
                with open(fresh, "rb") as a:
                    want = a.read()
                try:
                    with open(target, "rb") as b:
                        have = b.read()
                except OSError:
                    have = None
                if have != want:
                    stale.append(name)
        if stale:
            print("sounds out of date: " + ", ".join(stale) + " (run tools/gen_sounds.py)", file=sys.stderr)
            return 1
        print("sounds up to date: %d files" % len(sounds))
        return 0

    os.makedirs(args.out, exist_ok=True)
    total = 0
    for name, samples in sounds.items():
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples)
        size = os.path.getsize(path)
        total += size
        print("%-16s %6.2f s %8d bytes" % (name, len(samples) / RATE, size))
    print("total %d bytes in %s" % (total, args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
