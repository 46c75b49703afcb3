#!/usr/bin/python3
"""Synthesises the game's music loops and sound effects as 16-bit stereo WAV files.

Usage: synth.py OUTDIR [NAME...]

Writes OUTDIR/<name>.wav for each named sound (all when none is named): the two music loops
menu_music and quiz_music, and the four effects correct, wrong, swipe and quiz_scorebar.
A loop is rendered as two identical periods, so the reverb added later has settled by the
second one, which the build keeps; its period in samples goes to OUTDIR/<name>.period.
Standard library only; every random number comes from a generator with a fixed seed, so the
output is the same on every run.
"""

import math
import random
import struct
import sys
import wave
from array import array

RATE = 44100
TAU = 2.0 * math.pi


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


class Track:
    """A stereo mix buffer of a fixed length; notes past the end wrap to the start, so a
    track whose length is a whole number of loop periods is itself periodic."""

    def __init__(self, seconds):
        self.n = int(round(seconds * RATE))
        self.left = array("d", bytes(8 * self.n))
        self.right = array("d", bytes(8 * self.n))

    def add(self, start, samples, gain=1.0, pan=0.0, wrap=True):
        """Mixes mono `samples` in from `start` seconds; pan -1 (left) .. 1 (right)."""
        gl = gain * math.cos((pan + 1.0) * math.pi / 4.0) * math.sqrt(2.0)
        gr = gain * math.sin((pan + 1.0) * math.pi / 4.0) * math.sqrt(2.0)
        i0 = int(round(start * RATE))
        n, left, right = self.n, self.left, self.right
        for k, s in enumerate(samples):
            i = i0 + k
            if i >= n:
                if not wrap:
                    break
                i %= n
            left[i] += s * gl
            right[i] += s * gr

    def write(self, path, peak=0.89):
        m = max(max(abs(v) for v in self.left), max(abs(v) for v in self.right), 1e-9)
        scale = peak * 32767.0 / m
        frames = bytearray()
        for a, b in zip(self.left, self.right):
            frames += struct.pack("<hh", int(round(a * scale)), int(round(b * scale)))
        with wave.open(path, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(bytes(frames))


# --- voices -------------------------------------------------------------------------------

def envelope(k, n, attack, release):
    """Linear attack, linear release, in samples; 1 in between."""
    if k < attack:
        return k / attack
    if k > n - release:
        return max(0.0, (n - k) / release)
    return 1.0


def pad(freq, seconds, attack=1.2, release=1.4, detune=0.004, bright=0.25):
    """Soft chorus of slightly detuned sines with a touch of the second and third harmonic."""
    n = int(seconds * RATE)
    a, r = int(attack * RATE), int(release * RATE)
    out = array("d", bytes(8 * n))
    for d in (-detune, 0.0, detune):
        f = freq * (1.0 + d)
        w1, w2, w3 = TAU * f / RATE, 2 * TAU * f / RATE, 3 * TAU * f / RATE
        for k in range(n):
            out[k] += math.sin(w1 * k) + bright * math.sin(w2 * k) + 0.3 * bright * math.sin(w3 * k)
    for k in range(n):
        out[k] *= envelope(k, n, a, r) / 3.0
    return out


def pluck(freq, seconds, decay=3.0, index=1.2, ratio=2.0):
    """A soft FM bell/pluck: the modulation fades faster than the tone, as in struck strings."""
    n = int(seconds * RATE)
    out = array("d", bytes(8 * n))
    wc, wm = TAU * freq / RATE, TAU * freq * ratio / RATE
    click = int(0.004 * RATE)
    for k in range(n):
        t = k / RATE
        amp = math.exp(-decay * t) * min(1.0, k / click)
        mod = index * math.exp(-decay * 2.5 * t) * math.sin(wm * k)
        out[k] = amp * math.sin(wc * k + mod)
    tail = int(0.02 * RATE)
    for k in range(max(0, n - tail), n):
        out[k] *= (n - k) / tail
    return out


def bass(freq, seconds, bright=0.35):
    """Round sine bass with a little second harmonic; short attack and release."""
    n = int(seconds * RATE)
    out = array("d", bytes(8 * n))
    w = TAU * freq / RATE
    a, r = int(0.01 * RATE), int(0.06 * RATE)
    for k in range(n):
        out[k] = (math.sin(w * k) + bright * math.sin(2 * w * k)) * envelope(k, n, a, r)
    return out


def kick(seconds=0.35):
    n = int(seconds * RATE)
    out = array("d", bytes(8 * n))
    phase = 0.0
    for k in range(n):
        t = k / RATE
        f = 48.0 + 110.0 * math.exp(-t * 28.0)
        phase += TAU * f / RATE
        out[k] = math.sin(phase) * math.exp(-t * 9.0) * min(1.0, k / 40.0)
    return out


def hat(rng, seconds=0.06, decay=70.0):
    """Bright noise tick: white noise through a first-order high-pass."""
    n = int(seconds * RATE)
    out = array("d", bytes(8 * n))
    prev_in = prev_out = 0.0
    for k in range(n):
        x = rng.uniform(-1.0, 1.0)
        y = 0.7 * (prev_out + x - prev_in)
        prev_in, prev_out = x, y
        out[k] = y * math.exp(-decay * k / RATE)
    return out


# --- music --------------------------------------------------------------------------------

def chord(root, kind):
    shapes = {"maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10), "maj": (0, 4, 7), "min": (0, 3, 7),
              "6": (0, 4, 7, 9), "sus2": (0, 2, 7)}
    return [root + i for i in shapes[kind]]


def menu_music(path):
    """Calm: 80 bpm, eight bars of Am7 Fmaj7 Cmaj7 G6 (two bars each), 24 s per period."""
    beat = 60.0 / 80.0
    bar = 4 * beat
    period = 8 * bar
    track = Track(2 * period)
    progression = [(57, "m7"), (53, "maj7"), (48, "maj7"), (55, "6")]
    arp = [0, 2, 1, 3, 2, 1, 3, 2]  # chord-tone indices, one per eighth note
    melody = [  # (beat offset inside the 8-bar period, midi note, beats)
        (0, 76, 3), (3, 74, 1), (4, 72, 4), (8, 72, 3), (11, 69, 1), (12, 69, 4),
        (16, 67, 3), (19, 71, 1), (20, 72, 4), (24, 74, 3), (27, 71, 1), (28, 67, 4)]
    for rep in range(2):
        base = rep * period
        for ci, (root, kind) in enumerate(progression):
            start = base + ci * 2 * bar
            notes = chord(root, kind)
            for j, note in enumerate(notes):
                # Pads overlap the next chord by their release, so the changes are legato.
                track.add(start, pad(midi_hz(note), 2 * bar + 1.4), gain=0.11,
                          pan=(-0.5 + j / max(1, len(notes) - 1)) * 0.8)
            track.add(start, bass(midi_hz(root - 12), 2 * bar - 0.05, bright=0.2), gain=0.32)
            for b in range(2):
                for e in range(8):
                    note = notes[arp[e] % len(notes)] + 12
                    track.add(start + b * bar + e * beat / 2, pluck(midi_hz(note), 1.6, decay=2.6,
                              index=0.8), gain=0.10, pan=0.35 if e % 2 else -0.35)
        for off, note, beats in melody:
            track.add(base + off * beat, pluck(midi_hz(note), beats * beat + 0.8, decay=1.1,
                      index=0.5, ratio=1.0), gain=0.22, pan=0.05)
    track.write(path)
    return period


def quiz_music(path):
    """Driving: 120 bpm, twelve bars of Dm Bb F C, 24 s per period; kick, hats, pulsing bass."""
    rng = random.Random(20240611)
    beat = 0.5
    bar = 4 * beat
    period = 12 * bar
    track = Track(2 * period)
    progression = [(50, "min"), (46, "maj"), (53, "maj"), (48, "maj")]
    arp = [0, 1, 2, 1, 0, 2, 1, 2]
    lead = [  # one phrase per chord, eighth-note steps (offset, note, eighths)
        [(0, 74, 2), (2, 77, 2), (4, 76, 1), (5, 74, 1), (6, 72, 2)],
        [(0, 70, 2), (2, 74, 2), (4, 77, 3), (7, 74, 1)],
        [(0, 72, 2), (2, 76, 2), (4, 77, 2), (6, 81, 2)],
        [(0, 79, 3), (3, 76, 1), (4, 72, 2), (6, 76, 2)]]
    hats = [hat(rng) for _ in range(8)]
    kick_sound = kick()
    for rep in range(2):
        base = rep * period
        for b in range(12):
            root, kind = progression[b % 4]
            start = base + b * bar
            notes = chord(root, kind)
            for j, note in enumerate(notes):
                track.add(start, pad(midi_hz(note), bar + 0.6, attack=0.3, release=0.6,
                          bright=0.4), gain=0.06, pan=-0.6 + 0.6 * j)
            for e in range(8):
                t = start + e * beat / 2
                # Octave-jumping eighth-note bass gives the drive; the last of each bar leads on.
                note = root - 12 + (12 if e % 2 else 0)
                track.add(t, bass(midi_hz(note), beat / 2 - 0.04), gain=0.30)
                track.add(t + beat / 4 * 0, pluck(midi_hz(notes[arp[e]] + 12), 0.5, decay=7.0,
                          index=1.5), gain=0.07, pan=0.45 if e % 2 else -0.45)
                track.add(t + beat / 4, hats[(b * 8 + e) % 8], gain=0.10, pan=0.25)
            for q in range(4):
                track.add(start + q * beat, kick_sound, gain=0.45)
            # The lead enters in the second group of four bars and rests in the first.
            if b >= 4:
                for off, note, eighths in lead[b % 4]:
                    track.add(start + off * beat / 2, pluck(midi_hz(note), eighths * beat / 2 + 0.3,
                              decay=2.2, index=1.0, ratio=1.0), gain=0.16, pan=-0.1)
    track.write(path)
    return period


# --- effects ------------------------------------------------------------------------------

def bell(freq, seconds, decay):
    """Bright chime: fundamental plus inharmonic partials that die away quicker."""
    n = int(seconds * RATE)
    out = array("d", bytes(8 * n))
    partials = [(1.0, 1.0, 1.0), (2.0, 0.45, 1.8), (3.01, 0.25, 2.6), (4.17, 0.12, 3.5)]
    for k in range(n):
        t = k / RATE
        s = 0.0
        for mult, amp, dm in partials:
            s += amp * math.exp(-decay * dm * t) * math.sin(TAU * freq * mult * t)
        out[k] = s * min(1.0, k / 130.0)
    tail = int(0.03 * RATE)
    for k in range(n - tail, n):
        out[k] *= (n - k) / tail
    return out


def correct(path):
    track = Track(0.95)
    track.add(0.0, bell(midi_hz(76), 0.95, 5.0), gain=0.45, pan=-0.1, wrap=False)   # E5
    track.add(0.11, bell(midi_hz(83), 0.84, 4.5), gain=0.55, pan=0.1, wrap=False)   # B5
    track.write(path, peak=0.8)


def lowpass(samples, cutoff):
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    out = array("d", bytes(8 * len(samples)))
    for k, x in enumerate(samples):
        y += a * (x - y)
        out[k] = y
    return out


def wrong(path):
    """Two soft, low, slightly falling buzzes: a sawtooth through two low-pass stages."""
    track = Track(0.52)
    for start, f0 in ((0.0, 116.0), (0.26, 104.0)):
        n = int(0.22 * RATE)
        # Silence after the note lets the filters ring out rather than stop on a step.
        raw = array("d", bytes(8 * (n + int(0.03 * RATE))))
        phase = 0.0
        for k in range(n):
            t = k / RATE
            phase = (phase + (f0 * (1.0 - 0.06 * t / 0.22)) / RATE) % 1.0
            raw[k] = (2.0 * phase - 1.0) * envelope(k, n, int(0.015 * RATE), int(0.08 * RATE))
        track.add(start, lowpass(lowpass(lowpass(raw, 500.0), 500.0), 700.0), gain=0.8, wrap=False)
    track.write(path, peak=0.6)


def swipe(path):
    """Airy whoosh: noise through a resonant band-pass whose centre sweeps up then down."""
    seconds = 0.32
    n = int(seconds * RATE)
    out_l = array("d", bytes(8 * n))
    out_r = array("d", bytes(8 * n))
    for out, seed_shift in ((out_l, 0), (out_r, 1)):
        low = band = 0.0
        local = random.Random(7 + seed_shift)
        for k in range(n):
            x = k / n
            centre = 700.0 + 3300.0 * math.sin(math.pi * x) ** 1.5
            f = 2.0 * math.sin(math.pi * centre / RATE)
            q = 0.3
            noise = local.uniform(-1.0, 1.0)
            high = noise - low - q * band
            band += f * high
            low += f * band
            env = math.sin(math.pi * x) ** 2
            out[k] = band * env
    track = Track(seconds)
    track.add(0.0, out_l, pan=-0.7, wrap=False)
    track.add(0.0, out_r, pan=0.7, wrap=False)
    track.write(path, peak=0.55)


def quiz_scorebar(path):
    """Rising sweep of 1.5 s: a glide from A3 to A6 with a shimmer a fifth above, fading in and
    out, that the score bar plays while it fills."""
    seconds = 1.5
    n = int(seconds * RATE)
    out = array("d", bytes(8 * n))
    p1 = p2 = 0.0
    f_start, f_end = 220.0, 1760.0
    for k in range(n):
        x = k / n
        f = f_start * (f_end / f_start) ** (x ** 1.3)
        vib = 1.0 + 0.004 * math.sin(TAU * 6.0 * k / RATE)
        p1 += TAU * f * vib / RATE
        p2 += TAU * f * 1.5 * vib / RATE
        env = min(1.0, x / 0.05) * min(1.0, (1.0 - x) / 0.12)
        out[k] = env * (math.sin(p1) + 0.25 * math.sin(2 * p1) + 0.2 * math.sin(p2))
    track = Track(seconds)
    track.add(0.0, out, wrap=False)
    track.write(path, peak=0.7)


SOUNDS = {"menu_music": menu_music, "quiz_music": quiz_music, "correct": correct, "wrong": wrong,
          "swipe": swipe, "quiz_scorebar": quiz_scorebar}


def main():
    outdir, names = sys.argv[1], sys.argv[2:] or list(SOUNDS)
    for name in names:
        period = SOUNDS[name](f"{outdir}/{name}.wav")
        # A loop's period in samples, for the build to cut one period out of the two rendered.
        if period is not None:
            with open(f"{outdir}/{name}.period", "w") as f:
                f.write(f"{int(round(period * RATE))}\n")


if __name__ == "__main__":
    main()
