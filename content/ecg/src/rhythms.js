'use strict';
// The strips of the pack: normal sinus rhythm with pins on its waves, segments and intervals, and
// one strip per disorder (two for some, with other parameters), each pinned on its telling feature.
const { pWave, complex, narrowComplex, qtFor, Strip, continuous, monotoneCurve } = require('./model');

// A pin on the trace at time t, or on the isoelectric line at time t (intervals).
const onTrace = (id, t) => ({ id, t, on: 'trace' });
const onBaseline = (id, t) => ({ id, t, on: 'baseline' });

// Conducted beats: a P wave, then after the PR interval a complex. rrs lists the cycle lengths.
function sinusBeats(strip, { start, rrs, pr = 0.16, p = {}, cx }) {
  const beats = [];
  let t = start;
  for (const rr of rrs) {
    if (t >= strip.duration) break;
    const P = strip.add(pWave(t, p));
    const V = t + pr < strip.duration ? strip.add(complex(t + pr, cx(rr))) : null;
    beats.push({ p: P.marks, v: V && V.marks, rr });
    t += rr;
  }
  return beats;
}

const jitter = (strip, rr, n, spread = 0.02) => Array.from({ length: n }, () => rr * strip.random.range(1 - spread, 1 + spread));

// ---- normal sinus rhythm -------------------------------------------------------------------------

// An interval is a span of time, so it is drawn as a caliper under the trace (a bar with end ticks and
// guide lines up to the trace) and pinned at the middle of that bar: the span cannot be mistaken for
// the wave or segment that happens to lie at its midpoint.
const onCaliper = (id, from, to) => ({ id, t: (from + to) / 2, on: 'caliper', from, to });

// Each normal strip names one to three features, each on its own beat (b[0], b[1], ...), so that
// pins never crowd one spot and no strip asks for two features that share a point (a PR interval and
// the PR segment inside it, a QT interval and its ST segment). The QRS is asked as its duration, on a
// caliper: a pin on the complex itself would also be right for the Q, R or S wave it points at.
const FEATURES = {
  p_wave: (b) => onTrace('p_wave', b.p.peak),
  t_wave: (b) => onTrace('t_wave', b.v.tPeak),
  q_wave: (b) => onTrace('q_wave', b.v.q),
  r_wave: (b) => onTrace('r_wave', b.v.r),
  s_wave: (b) => onTrace('s_wave', b.v.s),
  j_point: (b) => onTrace('j_point', b.v.j),
  pr_segment: (b) => onTrace('pr_segment', (b.p.end + b.v.on) / 2),
  st_segment: (b) => onTrace('st_segment', (b.v.j + b.v.tOn) / 2),
  pr_interval: (b) => onCaliper('pr_interval', b.p.on, b.v.on),
  qt_interval: (b) => onCaliper('qt_interval', b.v.on, b.v.tEnd),
  qrs_duration: (b) => onCaliper('qrs_duration', b.v.on, b.v.j),
  rr_interval: (b, next) => onCaliper('rr_interval', b.v.r, next.v.r),
};

// Rates stay inside 60–100/min with the beat-to-beat jitter (±2 %) included.
const NORMALS = [
  { rate: 72, pins: [['p_wave', 0], ['qrs_duration', 1], ['t_wave', 2]], pr: 0.16, p: { amp: 0.15, dur: 0.1 }, q: 0.1, r: 1.3, s: 0.3, t: 0.35, qrs: 0.09 },
  { rate: 64, pins: [['r_wave', 0], ['pr_interval', 1], ['st_segment', 2]], pr: 0.17, p: { amp: 0.18, dur: 0.11 }, q: 0.15, r: 1.5, s: 0.25, t: 0.4, qrs: 0.095 },
  { rate: 88, pins: [['q_wave', 0], ['s_wave', 1], ['j_point', 2]], pr: 0.14, p: { amp: 0.12, dur: 0.09 }, q: 0.16, r: 1.0, s: 0.4, t: 0.28, qrs: 0.085 },
  { rate: 78, pins: [['r_wave', 0], ['qt_interval', 1], ['p_wave', 3]], pr: 0.15, p: { amp: 0.14, dur: 0.1 }, q: 0.12, r: 1.2, s: 0.45, t: 0.32, qrs: 0.09 },
  { rate: 66, pins: [['rr_interval', 0], ['t_wave', 2]], pr: 0.18, p: { amp: 0.2, dur: 0.11 }, q: 0.12, r: 1.6, s: 0.2, t: 0.45, qrs: 0.1, u: 0.06 },
  { rate: 95, pins: [['pr_segment', 1], ['qrs_duration', 3]], pr: 0.16, p: { amp: 0.13, dur: 0.09 }, q: 0.1, r: 0.9, s: 0.35, t: 0.25, qrs: 0.08 },
  { rate: 68, pins: [['st_segment', 0], ['p_wave', 2], ['r_wave', 3]], pr: 0.19, p: { amp: 0.16, dur: 0.1 }, q: 0.14, r: 1.1, s: 0.5, t: 0.3, qrs: 0.095 },
  { rate: 75, pins: [['pr_interval', 0], ['s_wave', 1], ['t_wave', 2]], pr: 0.18, p: { amp: 0.17, dur: 0.11 }, q: 0.1, r: 1.4, s: 0.3, t: 0.42, qrs: 0.1, u: 0.07 },
  { rate: 82, pins: [['j_point', 0], ['rr_interval', 1], ['p_wave', 3]], pr: 0.15, p: { amp: 0.14, dur: 0.1 }, q: 0.12, r: 1.25, s: 0.35, t: 0.33, qrs: 0.09 },
  { rate: 70, pins: [['pr_segment', 0], ['t_wave', 1], ['qt_interval', 2]], pr: 0.18, p: { amp: 0.16, dur: 0.1 }, q: 0.1, r: 1.35, s: 0.3, t: 0.38, qrs: 0.095 },
];

function normalStrip(spec, index) {
  const name = `ecg_normal_${index + 1}`;
  const strip = new Strip({ name, duration: 4 });
  const rr = 60 / spec.rate;
  const cx = (cycle) => narrowComplex({ q: spec.q, r: spec.r, s: spec.s, qrsDur: spec.qrs, qt: qtFor(cycle), tAmp: spec.t, uAmp: spec.u || 0 });
  const beats = sinusBeats(strip, { start: 0.42 + strip.random.range(0, 0.15), rrs: jitter(strip, rr, 8), pr: spec.pr, p: spec.p, cx });
  const pins = spec.pins.map(([id, k]) => FEATURES[id](beats[k], beats[k + 1]));
  // The cycle lengths that end inside the strip, measured from R to R, for the rate check.
  const drawn = beats.filter((b) => b.v);
  const rrs = drawn.slice(1).map((b, i) => b.v.r - drawn[i].v.r);
  return { name, category: 'ECG', strip, baseY: 0.64, pins, rrs };
}

// ---- disorders -------------------------------------------------------------------------------------

// A wide ventricular complex (ectopic or escape): slurred, high or deep, with a discordant T wave.
function wideComplex({ amp = 1.3, width = 0.15, polarity = 1, tAmp = -0.45, qt = 0.44 } = {}) {
  const w = width;
  const a = amp * polarity;
  return {
    qrs: [[0, 0], [0.25 * w, 0.35 * a], [0.5 * w, a, 'r'], [0.72 * w, 0.15 * a], [0.88 * w, -0.35 * a, 's'], [w, -0.15 * a, 'j']],
    stDur: 0.04,
    tUp: (qt - w - 0.04) * 0.55,
    tDown: (qt - w - 0.04) * 0.45,
    tAmp: tAmp * polarity,
    stEnd: -0.2 * a,
  };
}

function pathologyStrip(name, duration, baseY, build, lead) {
  const strip = new Strip({ name, duration });
  const pin = build(strip);
  return { name, category: 'ECG Pathology', strip, baseY, pins: [pin], lead };
}

const normalCx = (extra = {}) => (rr) => narrowComplex({ qt: qtFor(rr), ...extra });

// The first P wave (from the list) whose span is clear of every complex and lies after time `after`.
function clearP(strip, ps, after = 0) {
  const p = ps.find((m) => m.on > after && strip.clearOfComplexes(m.on, 0.05) && strip.clearOfComplexes(m.end, 0.05));
  if (!p) throw new Error(`${strip.name}: no P wave clear of the complexes`);
  return p;
}

const DISORDERS = [
  ['sinus_tachycardia', 1, (s) => {
    const b = sinusBeats(s, { start: 0.45, rrs: jitter(s, 60 / 128, 14, 0.01), pr: 0.13, p: { amp: 0.15, dur: 0.08 }, cx: normalCx({ r: 1.2 }) });
    return onBaseline('sinus_tachycardia', (b[3].v.r + b[4].v.r) / 2);
  }, 5],
  ['sinus_tachycardia', 2, (s) => {
    const b = sinusBeats(s, { start: 0.4, rrs: jitter(s, 60 / 136, 16, 0.01), pr: 0.12, p: { amp: 0.17, dur: 0.08 }, cx: normalCx({ r: 1.0, s: 0.4, tAmp: 0.25 }) });
    return onBaseline('sinus_tachycardia', (b[5].v.r + b[6].v.r) / 2);
  }, 5],
  ['sinus_bradycardia', 1, (s) => {
    const b = sinusBeats(s, { start: 0.6, rrs: jitter(s, 60 / 44, 8), pr: 0.18, p: { amp: 0.15, dur: 0.11 }, cx: normalCx({ r: 1.4 }) });
    return onBaseline('sinus_bradycardia', (b[1].v.r + b[2].v.r) / 2);
  }, 8],
  ['sinus_bradycardia', 2, (s) => {
    const b = sinusBeats(s, { start: 0.5, rrs: jitter(s, 60 / 52, 8), pr: 0.17, p: { amp: 0.12, dur: 0.1 }, cx: normalCx({ r: 1.1, s: 0.4, uAmp: 0.06 }) });
    return onBaseline('sinus_bradycardia', (b[2].v.r + b[3].v.r) / 2);
  }, 8],
  ['atrial_fibrillation', 1, (s) => atrialFibrillation(s, { amp: 0.13, rrLo: 0.48, rrHi: 1.05 }), 5],
  ['atrial_fibrillation', 2, (s) => atrialFibrillation(s, { amp: 0.09, rrLo: 0.38, rrHi: 0.8 }), 5],
  ['atrial_flutter', 1, (s) => atrialFlutter(s, { ratio: 4, amp: 0.4 }), 5],
  ['atrial_flutter', 2, (s) => atrialFlutter(s, { ratio: 2, amp: 0.32 }), 5],
  ['premature_atrial_contraction', 1, (s) => {
    const cx = normalCx({ r: 1.2 });
    const rr = 60 / 70;
    const before = sinusBeats(s, { start: 0.45, rrs: [rr, rr, 0.65 * rr], pr: 0.16, cx });
    const early = before[2].p.on + 0.65 * rr;
    const pac = s.add(pWave(early, { amp: 0.13, dur: 0.08, biphasic: 0.05 }));
    s.add(complex(early + 0.15, cx(rr)));
    sinusBeats(s, { start: early + rr * 1.02, rrs: [rr, rr, rr], pr: 0.16, cx });
    return onTrace('premature_atrial_contraction', pac.marks.peak);
  }, 5],
  ['premature_ventricular_contraction', 1, (s) => {
    const cx = normalCx({ r: 1.2, s: 0.3 });
    const rr = 60 / 72;
    const b = sinusBeats(s, { start: 0.42, rrs: [rr, rr, rr, rr, rr, rr, rr], pr: 0.16, cx });
    // An early wide complex takes the place of the third sinus QRS; that beat's P wave is buried in
    // the ectopic complex and the next sinus beat comes on time (full compensatory pause).
    s.parts = s.parts.filter((p) => !(p.kind === 'v' && p.from === b[2].v.on));
    const pvc = s.add(complex(b[1].v.on + 0.55 * rr, wideComplex({ amp: 1.5, width: 0.15 })));
    return onTrace('premature_ventricular_contraction', pvc.marks.r);
  }, 5],
  ['premature_ventricular_contraction', 2, (s) => {
    // Ventricular bigeminy: every sinus beat followed by a coupled ectopic beat.
    const cx = normalCx({ r: 1.1, s: 0.35 });
    const cycle = 1.5;
    let pin = null;
    for (let t = 0.45; t < s.duration; t += cycle) {
      s.add(pWave(t, { amp: 0.15 }));
      const v = s.add(complex(t + 0.16, cx(0.85)));
      const e = s.add(complex(v.marks.on + 0.5, wideComplex({ amp: 1.2, polarity: -1, width: 0.16, tAmp: -0.5 })));
      if (!pin && t > 1) pin = onTrace('premature_ventricular_contraction', e.marks.r);
    }
    return pin;
  }, 5],
  ['monomorphic_ventricular_tachycardia', 1, (s) => ventricularTachycardia(s, { rate: 180, amp: 1.4, polarity: 1 }), 5],
  ['monomorphic_ventricular_tachycardia', 2, (s) => ventricularTachycardia(s, { rate: 155, amp: 1.1, polarity: -1 }), 5],
  ['torsades_de_pointes', 1, (s) => torsades(s), 8],
  ['ventricular_fibrillation', 1, (s) => ventricularFibrillation(s, { amp: 0.55 }), 5],
  ['ventricular_fibrillation', 2, (s) => ventricularFibrillation(s, { amp: 0.22 }), 5],
  ['asystole', 1, (s) => onTrace('asystole', s.duration * 0.55), 5],
  ['av_block_first_degree', 1, (s) => {
    const b = sinusBeats(s, { start: 0.45, rrs: jitter(s, 60 / 70, 8), pr: 0.3, p: { amp: 0.15 }, cx: normalCx({ r: 1.2 }) });
    return onBaseline('av_block_first_degree', (b[1].p.on + b[1].v.on) / 2);
  }, 5],
  ['av_block_first_degree', 2, (s) => {
    const b = sinusBeats(s, { start: 0.5, rrs: jitter(s, 60 / 60, 8), pr: 0.36, p: { amp: 0.18, dur: 0.11 }, cx: normalCx({ r: 1.4, s: 0.25 }) });
    return onBaseline('av_block_first_degree', (b[2].p.on + b[2].v.on) / 2);
  }, 5],
  ['mobitz_type_1', 1, (s) => wenckebach(s, { pp: 0.8, prs: [0.16, 0.26, 0.32] }), 8],
  ['mobitz_type_1', 2, (s) => wenckebach(s, { pp: 0.84, prs: [0.18, 0.28, 0.33, 0.36] }), 8],
  ['mobitz_type_2', 1, (s) => mobitz2(s, { pp: 0.8, pr: 0.18, conducted: 3 }), 8],
  ['mobitz_type_2', 2, (s) => mobitz2(s, { pp: 0.72, pr: 0.2, conducted: 2, wide: true }), 8],
  ['av_block_third_degree', 1, (s) => completeBlock(s, { pp: 0.68, vv: 1.55, wide: true }), 8],
  ['av_block_third_degree', 2, (s) => completeBlock(s, { pp: 0.6, vv: 1.3, wide: false }), 8],
  ['left_bundle_branch_block', 1, (s) => {
    const rr = 60 / 70;
    const cx = () => ({
      qrs: [[0, 0], [0.04, 0.45], [0.07, 0.95], [0.09, 0.78, 'notch'], [0.115, 1.05], [0.15, -0.05, 'j']],
      stDur: 0.04, tUp: 0.12, tDown: 0.09, tAmp: -0.35, stEnd: -0.1,
    });
    const b = sinusBeats(s, { start: 0.45, rrs: jitter(s, rr, 8), pr: 0.17, cx });
    return onTrace('left_bundle_branch_block', b[2].v.notch);
  }, 5, 'V6'], // the broad notched R wave without a Q wave is the V6 pattern of the block
  ['right_bundle_branch_block', 1, (s) => {
    const rr = 60 / 74;
    const cx = () => ({
      qrs: [[0, 0], [0.02, 0.3, 'r1'], [0.05, -0.5, 's'], [0.095, 0.85, 'r2'], [0.14, 0, 'j']],
      stDur: 0.06, tUp: 0.1, tDown: 0.08, tAmp: -0.2, stEnd: -0.05,
    });
    const b = sinusBeats(s, { start: 0.45, rrs: jitter(s, rr, 8), pr: 0.16, cx });
    return onTrace('right_bundle_branch_block', b[2].v.r2);
  }, 5, 'V1'], // rSR′ is the V1 pattern of the block, so the strip is labelled V1
  ['wolff_parkinson_white', 1, (s) => {
    const rr = 60 / 76;
    const cx = () => ({
      qrs: [[0, 0], [0.03, 0.12], [0.06, 0.38, 'delta'], [0.09, 1.3, 'r'], [0.115, -0.2, 's'], [0.14, 0, 'j']],
      stDur: 0.07, tUp: 0.1, tDown: 0.08, tAmp: 0.2,
    });
    const b = sinusBeats(s, { start: 0.45, rrs: jitter(s, rr, 8), pr: 0.1, p: { dur: 0.09 }, cx });
    return onTrace('wolff_parkinson_white', b[2].v.on + 0.7 * (b[2].v.delta - b[2].v.on));
  }, 5],
  ['st_elevation', 1, (s) => {
    const b = sinusBeats(s, { start: 0.45, rrs: jitter(s, 60 / 82, 8), pr: 0.16,
      cx: (rr) => narrowComplex({ q: 0.25, r: 1.0, s: 0.1, qt: qtFor(rr, 0.42), st: 0.35, stEnd: 0.45, stCurve: 0.06, tAmp: 0.35, stShare: 0.3 }) });
    return onTrace('st_elevation', (b[2].v.j + b[2].v.tOn) / 2);
  }, 5],
  ['st_elevation', 2, (s) => {
    // Tombstone pattern: a small R swept up into a high ST segment that merges with the T wave.
    const b = sinusBeats(s, { start: 0.45, rrs: jitter(s, 60 / 98, 10), pr: 0.15,
      cx: (rr) => narrowComplex({ q: 0.05, r: 0.6, s: 0.0, qt: qtFor(rr, 0.44), st: 0.55, stEnd: 0.7, stCurve: 0.08, tAmp: 0.2, stShare: 0.35 }) });
    return onTrace('st_elevation', (b[3].v.j + b[3].v.tOn) / 2);
  }, 5],
  ['st_depression', 1, (s) => {
    const b = sinusBeats(s, { start: 0.45, rrs: jitter(s, 60 / 88, 8), pr: 0.15,
      cx: (rr) => narrowComplex({ r: 1.4, s: 0.3, qt: qtFor(rr), st: -0.25, stEnd: -0.3, tAmp: 0.3, stShare: 0.4 }) });
    return onTrace('st_depression', (b[2].v.j + b[2].v.tOn) / 2);
  }, 5],
  ['hyperkalaemia', 1, (s) => {
    const rr = 60 / 75;
    const cx = () => ({
      qrs: [[0, 0], [0.025, -0.08, 'q'], [0.055, 1.0, 'r'], [0.09, -0.35, 's'], [0.115, 0, 'j']],
      stDur: 0.03, tUp: 0.09, tDown: 0.08, tAmp: 1.05,
    });
    const b = sinusBeats(s, { start: 0.45, rrs: jitter(s, rr, 8), pr: 0.18, p: { amp: 0.06, dur: 0.12 }, cx });
    return onTrace('hyperkalaemia', b[2].v.tPeak);
  }, 5],
];

function atrialFibrillation(s, { amp, rrLo, rrHi }) {
  const r = s.random;
  const terms = [4.9, 6.3, 7.6, 9.1].map((f) => ({ f: f * r.range(0.95, 1.05), a: r.range(0.5, 1), ph: r.range(0, 6.283) }));
  const mods = [0.6, 1.1].map((f) => ({ f, ph: r.range(0, 6.283) }));
  continuous(s, 'f', (x) => {
    let v = 0;
    for (const t of terms) v += t.a * Math.sin(2 * Math.PI * t.f * x + t.ph);
    const env = 0.75 + 0.25 * Math.sin(2 * Math.PI * mods[0].f * x + mods[0].ph) * Math.sin(2 * Math.PI * mods[1].f * x + mods[1].ph);
    return (amp / 2) * v * env;
  });
  const cx = normalCx({ r: 1.2, s: 0.3, tAmp: 0.25 });
  let t = 0.5 + r.range(0, 0.2);
  let longest = null;
  let prevEnd = null;
  while (t < s.duration) {
    const rr = r.range(rrLo, rrHi);
    const v = s.add(complex(t, cx(0.75)));
    if (prevEnd !== null && (!longest || t - prevEnd > longest.gap)) longest = { gap: t - prevEnd, from: prevEnd, to: t };
    prevEnd = v.marks.tEnd;
    t += rr;
  }
  // Pin the most prominent f wave in the longest gap between a T wave and the next QRS.
  const mid = (longest.from + longest.to) / 2;
  const half = Math.min(0.1, (longest.to - longest.from) / 2 - 0.03);
  return onTrace('atrial_fibrillation', s.extremum(mid - half, mid + half));
}

function atrialFlutter(s, { ratio, amp }) {
  const period = 0.2;
  const start = s.calEnd;
  // Negative sawtooth: a long, even descent to a sharp trough and a brisk return in each cycle.
  const wave = monotoneCurve([[0, 0.42], [0.12, 0.36], [0.6, -0.35], [0.7, -0.62], [0.8, -0.3], [0.92, 0.32], [1, 0.42]]);
  const phase0 = 0.05;
  continuous(s, 'F', (x) => {
    const u = (((x - start + phase0) / period) % 1 + 1) % 1;
    return amp * wave(u);
  });
  const cx = normalCx({ r: 1.2, s: 0.3, tAmp: 0.2 });
  // Conduct every ratio-th flutter wave, the QRS starting a fixed 0.12 s after its trough.
  for (let k = 1; ; k += ratio) {
    const trough = start - phase0 + k * period + 0.7 * period;
    const on = trough + 0.12;
    if (on >= s.duration) break;
    s.add(complex(on, cx(ratio * period)));
  }
  for (let k = 0; ; k++) {
    const trough = start - phase0 + k * period + 0.7 * period;
    if (trough > s.duration) break;
    if (trough > 1.0 && s.clearOfComplexes(trough, 0.025)) return onTrace('atrial_flutter', trough);
  }
  throw new Error(`${s.name}: no clear flutter wave`);
}

function ventricularTachycardia(s, { rate, amp, polarity }) {
  const rr = 60 / rate;
  let pin = null;
  for (let t = 0.42; t < s.duration; t += rr * s.random.range(0.98, 1.02)) {
    const v = s.add(complex(t, wideComplex({ amp, polarity, width: 0.16, tAmp: -0.55, qt: Math.min(0.32, rr * 0.95) })));
    if (!pin && t > 1.8) pin = onTrace('monomorphic_ventricular_tachycardia', v.marks.r);
  }
  return pin;
}

function ventricularFibrillation(s, { amp }) {
  const r = s.random;
  const terms = [3.1, 4.3, 5.2, 6.4, 7.7].map((f) => ({ f: f * r.range(0.9, 1.1), a: r.range(0.4, 1), ph: r.range(0, 6.283) }));
  const env = { f: r.range(0.25, 0.45), ph: r.range(0, 6.283) };
  continuous(s, 'vf', (x) => {
    let v = 0;
    for (const t of terms) v += t.a * Math.sin(2 * Math.PI * t.f * x + t.ph);
    return (amp / 2) * v * (0.7 + 0.3 * Math.sin(2 * Math.PI * env.f * x + env.ph));
  });
  return onTrace('ventricular_fibrillation', s.extremum(2.2, 2.6));
}

function torsades(s) {
  const cx = normalCx({ r: 1.1, tAmp: 0.3 });
  const rr = 1.0;
  sinusBeats(s, { start: 0.45, rrs: [rr, rr], pr: 0.16, cx: () => ({ ...cx(rr), ...longQT }) });
  // Polymorphic run: a fast wide oscillation whose axis twists (the envelope changes sign).
  const from = 2.55;
  const f = 4.2;
  continuous(s, 'tdp', (x) => {
    if (x < from) return 0;
    const u = x - from;
    const onset = Math.min(1, u / 0.25);
    const env = Math.sin(2 * Math.PI * u / 3.2 + 0.6);
    const carrier = Math.sin(2 * Math.PI * f * u) + 0.25 * Math.sin(4 * Math.PI * f * u + 0.8);
    return onset * 1.4 * env * carrier;
  });
  // The highest point of the run's first spindle.
  return onTrace('torsades_de_pointes', s.extremum(from + 0.4, from + 1.3, 1));
}
const longQT = { stDur: 0.24, tUp: 0.17, tDown: 0.12, tAmp: 0.3 };

function wenckebach(s, { pp, prs }) {
  const cx = normalCx({ r: 1.2 });
  const ps = [];
  let i = 0;
  for (let t = 0.45; t < s.duration; t += pp, i++) {
    const P = s.add(pWave(t, { amp: 0.15 }));
    const k = i % (prs.length + 1);
    if (k < prs.length) {
      if (t + prs[k] < s.duration) s.add(complex(t + prs[k], cx(pp)));
    } else {
      ps.push(P.marks);
    }
  }
  return onTrace('mobitz_type_1', clearP(s, ps).peak);
}

function mobitz2(s, { pp, pr, conducted, wide }) {
  const cx = wide
    ? () => ({ qrs: [[0, 0], [0.03, 0.3], [0.06, 1.0, 'r'], [0.09, 0.6], [0.125, -0.2, 's'], [0.14, 0, 'j']], stDur: 0.08, tUp: 0.11, tDown: 0.08, tAmp: 0.3 })
    : normalCx({ r: 1.2 });
  const ps = [];
  let i = 0;
  for (let t = 0.45; t < s.duration; t += pp, i++) {
    const P = s.add(pWave(t, { amp: 0.16 }));
    if (i % (conducted + 1) < conducted) {
      if (t + pr < s.duration) s.add(complex(t + pr, cx(pp)));
    } else {
      ps.push(P.marks);
    }
  }
  return onTrace('mobitz_type_2', clearP(s, ps).peak);
}

function completeBlock(s, { pp, vv, wide }) {
  const ps = [];
  for (let t = 0.42; t < s.duration; t += pp) ps.push(s.add(pWave(t, { amp: 0.16 })).marks);
  const cx = wide
    ? () => wideComplex({ amp: 1.1, width: 0.14, tAmp: -0.4, qt: 0.46 })
    : () => narrowComplex({ r: 1.1, qt: 0.44, tAmp: 0.3 });
  for (let t = 0.42 + pp * 0.55; t < s.duration; t += vv) s.add(complex(t, cx()));
  return onTrace('av_block_third_degree', clearP(s, ps, 1.2).peak);
}

function disorderStrips() {
  return DISORDERS.map(([id, n, build, seconds, lead]) => pathologyStrip(`ecg_${id}_${n}`, seconds, 0.62, build, lead));
}

function allStrips() {
  return [...NORMALS.map(normalStrip), ...disorderStrips()];
}

// Features and rhythms that are part of another: [part, whole]. The pack never asks both in one
// category (content/assemble/check.js). Ventricular tachycardia in general would hold torsades de
// pointes, so the regular rhythm is asked as the monomorphic one.
const PART_OF = [
  ['q_wave', 'qrs_complex'], ['r_wave', 'qrs_complex'], ['s_wave', 'qrs_complex'],
  ['torsades_de_pointes', 'ventricular_tachycardia'],
];

module.exports = { allStrips, NORMALS, FEATURES, PART_OF };
