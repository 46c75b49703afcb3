'use strict';
// Signal model of a single-lead rhythm strip. Times are in seconds, amplitudes in millivolts.
// A strip is a sum of components with compact support (P waves, QRS-ST-T complexes) and of
// continuous activity (fibrillation, flutter), on top of a small, seeded baseline wander.
// Every component reports the times of its landmarks so that pins can be placed on them.

function hashSeed(text) {
  let h = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) {
    h ^= text.charCodeAt(i);
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  return h;
}

// Small deterministic generator (mulberry32); returns floats in [0, 1).
function makeRandom(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  next.range = (lo, hi) => lo + (hi - lo) * next();
  return next;
}

// Monotone cubic interpolation through knots [[t, v], ...]: knots that are local extrema get a
// flat tangent (rounded peaks), the others a tangent that keeps the curve monotone, so slurred
// limbs (a delta wave, a notch) come out smooth. Both ends are flat to join the baseline.
function monotoneCurve(knots) {
  const n = knots.length;
  const t = knots.map((k) => k[0]);
  const v = knots.map((k) => k[1]);
  for (let i = 1; i < n; i++) {
    if (!(t[i] > t[i - 1])) throw new Error(`knot times must increase (at ${i}: ${t[i - 1]} -> ${t[i]})`);
  }
  const h = [];
  const d = [];
  for (let i = 0; i < n - 1; i++) {
    h.push(t[i + 1] - t[i]);
    d.push((v[i + 1] - v[i]) / h[i]);
  }
  const m = new Array(n).fill(0);
  for (let i = 1; i < n - 1; i++) {
    if (d[i - 1] * d[i] > 0) {
      const w1 = 2 * h[i] + h[i - 1];
      const w2 = h[i] + 2 * h[i - 1];
      m[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i]);
    }
  }
  return (x) => {
    if (x <= t[0]) return v[0];
    if (x >= t[n - 1]) return v[n - 1];
    let i = 0;
    while (x > t[i + 1]) i++;
    const s = (x - t[i]) / h[i];
    const s2 = s * s;
    const s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * v[i] + (s3 - 2 * s2 + s) * h[i] * m[i] +
      (-2 * s3 + 3 * s2) * v[i + 1] + (s3 - s2) * h[i] * m[i + 1];
  };
}

// Smooth asymmetric hump: 0 at `on`, `amp` at `peak`, 0 at `end`, flat at all three.
function hump(x, on, peak, end, amp) {
  if (x <= on || x >= end) return 0;
  if (x <= peak) {
    const s = Math.sin((Math.PI / 2) * (x - on) / (peak - on));
    return amp * s * s;
  }
  const c = Math.cos((Math.PI / 2) * (x - peak) / (end - peak));
  return amp * c * c;
}

// Atrial depolarisation. `shape` may make it biphasic (negative second half).
function pWave(on, { dur = 0.1, amp = 0.15, biphasic = 0 } = {}) {
  const end = on + dur;
  const peak = on + dur * (biphasic ? 0.35 : 0.5);
  const split = on + dur * 0.62;
  const at = (x) => {
    if (!biphasic) return hump(x, on, peak, end, amp);
    if (x < split) return hump(x, on, peak, split, amp);
    return hump(x, split, split + (end - split) / 2, end, -biphasic);
  };
  return { kind: 'p', from: on, to: end, at, marks: { on, peak, end } };
}

// QRS complex from labelled knots (times relative to onset; the last knot is the J point and its
// value the ST level), an ST segment, a T wave riding on a ramp from the ST level back to zero, and
// an optional U wave.
function complex(on, c) {
  const knots = c.qrs.map(([dt, v]) => [on + dt, v]);
  const qrs = monotoneCurve(knots);
  const [jT, jV] = knots[knots.length - 1];
  const stEnd = c.stEnd ?? jV;
  const tOn = jT + c.stDur;
  const tPeak = tOn + c.tUp;
  const tEnd = tPeak + c.tDown;
  const uOn = tEnd + (c.uGap ?? 0.03);
  const uEnd = uOn + (c.uDur ?? 0.12);
  const uAmp = c.uAmp ?? 0;
  const stCurve = c.stCurve ?? 0; // > 0 bows the ST segment upwards (convex), < 0 downwards
  const at = (x) => {
    if (x < jT) return qrs(x);
    if (x < tOn) {
      const s = (x - jT) / (tOn - jT);
      return jV + (stEnd - jV) * s + stCurve * Math.sin(Math.PI * s);
    }
    if (x < tEnd) {
      const s = (x - tOn) / (tEnd - tOn);
      return stEnd * 0.5 * (1 + Math.cos(Math.PI * s)) + hump(x, tOn, tPeak, tEnd, c.tAmp);
    }
    return uAmp ? hump(x, uOn, (uOn + uEnd) / 2, uEnd, uAmp) : 0;
  };
  const marks = { on, j: jT, tOn, tPeak, tEnd };
  c.qrs.forEach(([dt, , label]) => {
    if (label) marks[label] = on + dt;
  });
  if (uAmp) marks.uPeak = (uOn + uEnd) / 2;
  return { kind: 'v', from: on, to: uAmp ? uEnd : tEnd, at, marks };
}

// A narrow, normally conducted complex. qt is the QT interval; the rest after the QRS is shared
// between the ST segment and the asymmetric T wave.
function narrowComplex({ q = 0.1, r = 1.2, s = 0.3, qrsDur = 0.09, qt = 0.38, tAmp = 0.3, st = 0, stEnd, stCurve,
  uAmp = 0, stShare = 0.35 } = {}) {
  const d = qrsDur;
  const rest = qt - d;
  const tShare = 1 - stShare;
  return {
    qrs: [
      [0, 0],
      [0.2 * d, -q, 'q'],
      [0.37 * d, 0.5 * r],
      [0.47 * d, r, 'r'],
      [0.58 * d, 0.4 * r],
      [0.76 * d, -s, 's'],
      [d, st, 'j'],
    ],
    stDur: stShare * rest,
    tUp: tShare * 0.58 * rest,
    tDown: tShare * 0.42 * rest,
    tAmp,
    stEnd,
    stCurve,
    uAmp,
  };
}

// QT from the RR interval at a given corrected QT (Bazett).
const qtFor = (rr, qtc = 0.4) => qtc * Math.sqrt(rr);

class Strip {
  constructor({ name, duration, calEnd = 0.36, wander = 0.03, noise = 0.0025 }) {
    this.name = name;
    this.duration = duration;
    this.calEnd = calEnd;
    this.parts = [];
    const rnd = makeRandom(hashSeed(name));
    this.random = rnd;
    // Baseline wander (respiration) and a faint muscle tremor, both as seeded sums of sines.
    this.wanderTerms = [0.17, 0.29].map((f) => ({ f: f * rnd.range(0.8, 1.2), a: wander * rnd.range(0.4, 1), ph: rnd.range(0, 6.283) }));
    this.noiseTerms = [23, 31, 37, 43, 49].map((f) => ({ f: f * rnd.range(0.9, 1.1), a: noise * rnd.range(0.5, 1), ph: rnd.range(0, 6.283) }));
  }

  add(part) {
    this.parts.push(part);
    return part;
  }

  // The isoelectric line at time x (what intervals are measured on).
  baseline(x) {
    let v = 0;
    for (const w of this.wanderTerms) v += w.a * Math.sin(2 * Math.PI * w.f * x + w.ph);
    return v;
  }

  value(x) {
    let v = this.baseline(x);
    for (const n of this.noiseTerms) v += n.a * Math.sin(2 * Math.PI * n.f * x + n.ph);
    for (const p of this.parts) {
      if (x >= p.from && x <= p.to) v += p.at(x);
    }
    return v;
  }

  complexes() {
    return this.parts.filter((p) => p.kind === 'v');
  }

  // True when no ventricular complex (with a margin) covers time x.
  clearOfComplexes(x, margin = 0.03) {
    return this.complexes().every((c) => x < c.from - margin || x > c.to + margin);
  }

  // Time of the largest value (or the smallest, with sign -1) of the trace within [a, b].
  extremum(a, b, sign = 1, step = 0.001) {
    let best = a;
    let bestV = -Infinity;
    for (let x = a; x <= b; x += step) {
      const v = sign * this.value(x);
      if (v > bestV) {
        bestV = v;
        best = x;
      }
    }
    return best;
  }
}

// Continuous activity over the whole strip after calibration.
// It fades in over the first 80 ms so that the trace leaves the calibration pulse without a jump.
function continuous(strip, kind, at) {
  const from = strip.calEnd;
  const fade = (x) => Math.min(1, (x - from) / 0.08);
  return strip.add({ kind, from, to: strip.duration, at: (x) => fade(x) * at(x), marks: {} });
}

module.exports = {
  hashSeed, makeRandom, monotoneCurve, hump, pWave, complex, narrowComplex, qtFor, Strip, continuous,
};
