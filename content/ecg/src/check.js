'use strict';
// Consistency checks run by the build before anything is written.
const LANGS = ['en', 'es', 'fr', 'it', 'ar', 'zhHans', 'ru'];

function missingLanguages(obj) {
  if (!obj || typeof obj !== 'object') return LANGS;
  return LANGS.filter((l) => typeof obj[l] !== 'string' || obj[l].trim() === '');
}

// texts: { <id>: { en..ru, classification: { en..ru }, subCategory: <key> }, subCategories: { <key>: { en..ru } } }
function checkTexts(texts) {
  const problems = [];
  const subs = texts.subCategories || {};
  for (const [key, names] of Object.entries(subs)) {
    const m = missingLanguages(names);
    if (m.length) problems.push(`sub-category ${key}: missing ${m.join(', ')}`);
  }
  for (const [id, t] of Object.entries(texts)) {
    if (id === 'subCategories') continue;
    const m = missingLanguages(t);
    if (m.length) problems.push(`${id}: name missing ${m.join(', ')}`);
    const c = missingLanguages(t.classification);
    if (c.length) problems.push(`${id}: classification missing ${c.join(', ')}`);
    if (!subs[t.subCategory]) problems.push(`${id}: unknown sub-category ${t.subCategory}`);
  }
  // Answers of one category must not collide in any language (ids are distinct structures).
  for (const lang of LANGS) {
    const seen = new Map();
    for (const [id, t] of Object.entries(texts)) {
      if (id === 'subCategories' || typeof t[lang] !== 'string') continue;
      const k = t[lang].trim().toLowerCase();
      if (seen.has(k)) problems.push(`${lang}: "${t[lang]}" is the name of both ${seen.get(k)} and ${id}`);
      seen.set(k, id);
    }
  }
  if (problems.length) throw new Error('texts.json:\n  ' + problems.join('\n  '));
}

function checkPictures(entries, texts) {
  const problems = [];
  const files = new Set();
  for (const e of entries) {
    if (files.has(e.file)) problems.push(`${e.file}: listed twice`);
    files.add(e.file);
    if (!/^ecg_[a-z0-9_]+\.png$/.test(e.file)) problems.push(`${e.file}: bad file name`);
    if (e.category === 'ECG Pathology' && e.pins.length !== 1) problems.push(`${e.file}: a pathology strip carries exactly one pin`);
    if (e.category === 'ECG' && !(e.pins.length >= 1 && e.pins.length <= 3)) problems.push(`${e.file}: a normal strip carries one to three pins, not ${e.pins.length}`);
    if (e.category === 'ECG') {
      // A normal strip is normal sinus rhythm: every cycle between 60 and 100/min.
      if (!Array.isArray(e.rrs) || e.rrs.length === 0) problems.push(`${e.file}: no cycle lengths to check the rate`);
      for (const rr of e.rrs || []) {
        const rate = 60 / rr;
        if (!(rate >= 60 && rate <= 100)) problems.push(`${e.file}: a cycle at ${rate.toFixed(1)}/min, outside 60–100/min`);
      }
    }
    const ids = new Set();
    for (const p of e.pins) {
      if (!texts[p.id] || p.id === 'subCategories') problems.push(`${e.file}: pin ${p.id} has no texts`);
      if (ids.has(p.id)) problems.push(`${e.file}: pin ${p.id} twice`);
      ids.add(p.id);
      for (const c of ['x', 'y']) {
        if (!(Number.isFinite(p[c]) && p[c] > 0 && p[c] <= 1)) problems.push(`${e.file}: pin ${p.id} ${c}=${p[c]} outside (0, 1]`);
      }
    }
  }
  if (problems.length) throw new Error('pictures:\n  ' + problems.join('\n  '));
}

module.exports = { LANGS, checkTexts, checkPictures };
