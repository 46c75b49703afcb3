'use strict';
// Run with: node --test content/ecg/test/
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { monotoneCurve } = require('../src/model');
const { allStrips, FEATURES } = require('../src/rhythms');
const { svg, pinPoints, LEAD_PATHS } = require('../src/render');
const { checkTexts, checkPictures } = require('../src/check');

const pictures = allStrips();
const byName = (name) => pictures.find((p) => p.name === name);

test('monotone curve passes through its knots, keeps extrema flat and rejects unordered knots', () => {
  const knots = [[0, 0], [0.02, -0.1], [0.045, 1.2], [0.07, -0.3], [0.09, 0]];
  const f = monotoneCurve(knots);
  for (const [t, v] of knots) assert.ok(Math.abs(f(t) - v) < 1e-12);
  // No overshoot: the peak knot is the maximum of the curve.
  for (let t = 0; t <= 0.09; t += 0.0005) assert.ok(f(t) <= 1.2 + 1e-9);
  assert.throws(() => monotoneCurve([[0, 0], [0.02, 1], [0.02, 0]]), /increase/);
});

test('normal strips: wave pins sit on the extremum of their wave, intervals on a caliper spanning them', () => {
  const normals = pictures.filter((p) => p.category === 'ECG');
  assert.ok(normals.length > 0);
  const extrema = { p_wave: 1, t_wave: 1, r_wave: 1, q_wave: -1, s_wave: -1 };
  for (const pic of normals) {
    for (const pin of pic.pins) {
      const sign = extrema[pin.id];
      if (!sign) continue;
      // Broad waves have flat tops, so compare heights: within 0.01 mV (a pixel) of the local peak.
      const around = pic.strip.extremum(pin.t - 0.015, pin.t + 0.015, sign);
      const gap = Math.abs(pic.strip.value(around) - pic.strip.value(pin.t));
      assert.ok(gap <= 0.01, `${pic.name} ${pin.id} at ${pin.t}: ${gap} mV below the peak at ${around}`);
    }
    for (const pin of pic.pins.filter((p) => p.id.endsWith('_interval'))) {
      assert.equal(pin.on, 'caliper', `${pic.name} ${pin.id}`);
      assert.ok(pin.to - pin.from > 0.1, `${pic.name} ${pin.id}: span ${pin.to - pin.from}s`);
    }
    // The QRS duration spans its complex from onset to J point, the normal 60–120 ms.
    for (const pin of pic.pins.filter((p) => p.id === 'qrs_duration')) {
      assert.equal(pin.on, 'caliper', `${pic.name} qrs_duration`);
      const c = pic.strip.complexes().find((x) => x.marks.on === pin.from);
      assert.ok(c && c.marks.j === pin.to, `${pic.name}: the QRS caliper does not span a complex`);
      assert.ok(pin.to - pin.from >= 0.06 && pin.to - pin.from <= 0.12, `${pic.name}: QRS ${pin.to - pin.from}s`);
    }
  }
  // Every feature of the category is asked somewhere, and no strip asks for two features that
  // share a point.
  const asked = new Set(normals.flatMap((p) => p.pins.map((q) => q.id)));
  assert.deepEqual([...asked].sort(), Object.keys(FEATURES).sort());
  const clashes = [['pr_interval', 'pr_segment'], ['qt_interval', 'st_segment'], ['st_segment', 'j_point']];
  for (const pic of normals) {
    const ids = pic.pins.map((p) => p.id);
    for (const [a, b] of clashes) assert.ok(!(ids.includes(a) && ids.includes(b)), `${pic.name}: ${a} beside ${b}`);
  }
});

test('dropped-beat pins mark a P wave that no QRS follows', () => {
  for (const name of ['ecg_mobitz_type_1_1', 'ecg_mobitz_type_1_2', 'ecg_mobitz_type_2_1', 'ecg_mobitz_type_2_2']) {
    const pic = byName(name);
    const t = pic.pins[0].t;
    const following = pic.strip.complexes().filter((c) => c.from > t && c.from < t + 0.45);
    assert.equal(following.length, 0, `${name}: a QRS follows the pinned P wave`);
  }
});

test('wide-complex pins fall inside a QRS of at least 120 ms', () => {
  for (const name of ['ecg_premature_ventricular_contraction_1', 'ecg_premature_ventricular_contraction_2', 'ecg_monomorphic_ventricular_tachycardia_1',
    'ecg_left_bundle_branch_block_1', 'ecg_right_bundle_branch_block_1']) {
    const pic = byName(name);
    const t = pic.pins[0].t;
    const c = pic.strip.complexes().find((x) => t >= x.marks.on && t <= x.marks.j);
    assert.ok(c, `${name}: pin outside every QRS`);
    assert.ok(c.marks.j - c.marks.on >= 0.12, `${name}: QRS ${c.marks.j - c.marks.on}s`);
  }
});

test('the shipped texts and every picture pass the build checks, and drawing is repeatable', () => {
  const texts = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'texts.json'), 'utf8'));
  checkTexts(texts);
  const entries = pictures.map((p) => ({ file: `${p.name}.png`, category: p.category, pins: pinPoints(p), rrs: p.rrs }));
  checkPictures(entries, texts);
  const again = allStrips();
  assert.equal(svg(again[3]), svg(pictures[3]));
  assert.deepEqual(pinPoints(again[20]), pinPoints(pictures[20]));
});

test('checks reject the faults they are there for', () => {
  const names = { en: 'P wave', es: 'Onda P', fr: 'Onde P', it: 'Onda P', ar: 'الموجة P', zhHans: 'P波', ru: 'Зубец P' };
  const sub = { subCategories: { waves: { ...names } } };
  const good = { ...names, classification: { ...names }, subCategory: 'waves' };
  const cases = [
    ['missing language', { ...sub, p_wave: { ...good, ru: '' } }, /name missing ru/],
    ['unknown sub-category', { ...sub, p_wave: { ...good, subCategory: 'blocks' } }, /unknown sub-category/],
    ['shared answer', { ...sub, p_wave: good, p2: { ...good, en: 'Other' } }, /name of both p_wave and p2/],
  ];
  for (const [what, texts, re] of cases) assert.throws(() => checkTexts(texts), re, what);
  const texts = { ...sub, p_wave: good, t_wave: { ...good, en: 'T' } };
  const pin = (x, y, id = 'p_wave') => ({ id, x, y });
  assert.throws(() => checkPictures([{ file: 'ecg_a.png', category: 'ECG Pathology', pins: [pin(0.5, 0.5), pin(0.6, 0.5, 't_wave')] }], texts), /exactly one pin/);
  assert.throws(() => checkPictures([{ file: 'ecg_a.png', category: 'ECG Pathology', pins: [pin(0, 0.5)] }], texts), /outside/);
  assert.throws(() => checkPictures([{ file: 'ecg_a.png', category: 'ECG Pathology', pins: [pin(0.5, 1.2)] }], texts), /outside/);
  assert.doesNotThrow(() => checkPictures([{ file: 'ecg_a.png', category: 'ECG Pathology', pins: [pin(1, 1)] }], texts));
  // Normal strips: one to three pins, and every cycle between 60 and 100/min.
  const normal = (pins, rrs) => [{ file: 'ecg_normal_9.png', category: 'ECG', pins, rrs }];
  const pins = [pin(0.3, 0.5), pin(0.6, 0.5, 't_wave')];
  assert.doesNotThrow(() => checkPictures(normal(pins, [0.8, 1.0, 0.6]), texts));
  assert.throws(() => checkPictures(normal(pins, [0.8, 60 / 58]), texts), /58\.0\/min, outside 60–100/);
  assert.throws(() => checkPictures(normal(pins, [0.8, 0.59]), texts), /101\.7\/min/);
  assert.throws(() => checkPictures(normal(pins, undefined), texts), /no cycle lengths/);
  assert.throws(() => checkPictures(normal([...pins, pin(0.1, 0.5, 'a'), pin(0.2, 0.5, 'b')], [0.8]), texts), /one to three pins, not 4/);
});

test('every normal strip of the pack runs between 60 and 100/min', () => {
  for (const pic of pictures.filter((p) => p.category === 'ECG')) {
    for (const rr of pic.rrs) assert.ok(60 / rr >= 60 && 60 / rr <= 100, `${pic.name}: ${60 / rr}/min`);
  }
});

test('the bundle branch block strips are labelled V1 (right) and V6 (left), the others lead II', () => {
  assert.match(svg(byName('ecg_right_bundle_branch_block_1')), new RegExp(LEAD_PATHS.V1));
  assert.match(svg(byName('ecg_left_bundle_branch_block_1')), new RegExp(LEAD_PATHS.V6));
  assert.match(svg(byName('ecg_sinus_tachycardia_1')), new RegExp(LEAD_PATHS.II));
});

test('sinus tachycardia runs at 101–140/min, clear of the 150/min of atrial flutter with 2:1 block', () => {
  for (const name of ['ecg_sinus_tachycardia_1', 'ecg_sinus_tachycardia_2']) {
    const r = byName(name).strip.complexes().map((c) => c.marks.r);
    for (let i = 1; i < r.length; i++) {
      const rate = 60 / (r[i] - r[i - 1]);
      assert.ok(rate > 100 && rate <= 140, `${name}: ${rate.toFixed(1)}/min`);
    }
  }
});
