// Joins the pipeline's parts into the quiz data and the UI texts, in the records' own shape:
// pictures and pins (anatomy, ECG), the texts of every structure, disease and medicine in the
// seven languages, and the UI text files. Arabic goes through FriBidi into display form here;
// the sources hold ordinary Arabic. Writes content/build/quizdata.json and
// content/build/localization/strings-<tag>.json, which `velorin-content pack` then writes into
// the resource folder through the game's records.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const { checkPinGeometry, checkPartOf, checkPartOfInCategory, checkLabels, checkMedicineFacts, pngSize } = require('./check.js');
const { PART_OF: ANATOMY_PART_OF } = require('../anatomy/lib/structures.js');
const { PART_OF: ECG_PART_OF } = require('../ecg/src/rhythms.js');
const PART_OF = [...ANATOMY_PART_OF, ...ECG_PART_OF];

const contentDir = join(dirname(fileURLToPath(import.meta.url)), '..');
const buildDir = join(contentDir, 'build');
const picturesDir = join(contentDir, '..', '_App', 'Resources', 'jpg');
const LANGS = ['en', 'es', 'fr', 'it', 'ar', 'zhHans', 'ru'];
const SUFFIX = { en: '', es: '_SPANISH', fr: '_FRENCH', it: '_ITALIAN', ar: '_ARABIC', zhHans: '_CHINESE', ru: '_RUSSIAN' };
const UI_TAGS = { en: 'en', es: 'es', fr: 'fr', it: 'it', ar: 'ar', zhHans: 'zh-Hans', ru: 'ru' };

// Every playable category: its key (five characters that are never shown, then the English
// name), where its questions come from, and its pathology companion, if any.
export const CATEGORIES = [
  { id: 'head_neck', name: 'AN01 Head and Neck', regions: ['head and neck'] },
  { id: 'thorax', name: 'AN02 Thorax', regions: ['thorax', 'heart'], pathology: 'thorax_pathology' },
  { id: 'abdomen', name: 'AN03 Abdomen', regions: ['abdomen', 'retroperitoneum'], pathology: 'abdomen_pathology' },
  { id: 'pelvis', name: 'AN04 Pelvis', regions: ['pelvis'] },
  { id: 'brain', name: 'AN05 Brain', regions: ['brain'], pathology: 'brain_pathology' },
  { id: 'whole_body', name: 'AN06 Whole Body', regions: ['whole body'] },
  { id: 'muscles', name: 'AN07 Muscles', regions: ['muscles'] },
  // The ECG category also asks the heart's conduction system on the drawing of the heart.
  { id: 'ecg', name: 'EC01 ECG', ecg: 'ECG', pathology: 'ecg_pathology', regions: ['conduction'] },
  { id: 'medicine', name: 'MD01 Medicine', medicine: true },
];

const warnings = [];
const warn = (m) => warnings.push(m);

function readJson(path, fallback) {
  if (!existsSync(path)) {
    if (fallback !== undefined) { warn(`missing ${path}`); return fallback; }
    throw new Error(`missing ${path}`);
  }
  return JSON.parse(readFileSync(path, 'utf8'));
}

function complete(texts, what) {
  if (!texts) return false;
  for (const l of LANGS) if (typeof texts[l] !== 'string' || texts[l].trim() === '') {
    warn(`${what}: no ${l} text`);
    return false;
  }
  return true;
}

// --- Arabic into display form -------------------------------------------------------------
// Strings are collected first and converted in one run of the fribidi command: each line of a
// string is reordered on its own. Markup tags (<b>, <link="…">…) must stay readable and keep
// wrapping what they wrapped, so the text between tags is converted piece by piece and the
// pieces of a right-to-left line are laid out right to left around the tags.
const arabicPieces = [];
function queuePiece(text) { arabicPieces.push(text); return arabicPieces.length - 1; }

function planArabic(text) {
  return text.split('\n').map((line) => {
    const parts = line.split(/(<[^<>]*>)/).filter((p) => p !== '');
    return parts.map((p) => (p.startsWith('<') ? { tag: p } : { piece: queuePiece(p) }));
  });
}

function runFribidi() {
  if (arabicPieces.length === 0) return [];
  // Every Arabic text reads right to left, also one that starts with a Latin word ("Velorin …").
  // Vowel marks stay after their letters, so that the game's shaper, setting the display form
  // left to right, places each mark on its own letter.
  const input = arabicPieces.map((p) => p.replace(/\n/g, ' ')).join('\n') + '\n';
  const out = execFileSync('fribidi', ['--nopad', '--nobreak', '--rtl', '--reordernsm'], { input, encoding: 'utf8' });
  const lines = out.split('\n');
  return arabicPieces.map((_, i) => lines[i] ?? '');
}

// Reverses the pieces of a line with tags while keeping each element's tags around it.
function restoreTags(line, converted) {
  // Build a tree of the line: text pieces and tagged groups, in logical order.
  const root = { children: [] };
  const stack = [root];
  for (const p of line) {
    const top = stack[stack.length - 1];
    if (!p.tag) top.children.push({ text: converted[p.piece] });
    else if (p.tag.startsWith('</')) { if (stack.length > 1) stack.pop(); }
    else if (/\/>$/.test(p.tag) || p.tag === '<br>') top.children.push({ text: p.tag });
    else { const group = { open: p.tag, close: '</' + p.tag.slice(1).split(/[=\s>]/)[0] + '>', children: [] }; top.children.push(group); stack.push(group); }
  }
  const emit = (node) => node.children.slice().reverse().map((c) => (c.text !== undefined ? c.text : c.open + emit(c) + c.close)).join('');
  return emit(root);
}

const arabicJobs = [];
function arabic(text) {
  const job = { source: text, plan: planArabic(text), result: null };
  arabicJobs.push(job);
  return job;
}
function finishArabic() {
  const converted = runFribidi();
  for (const job of arabicJobs) job.result = job.plan.map((line) => (line.some((p) => p.tag) ? restoreTags(line, converted) : line.map((p) => converted[p.piece]).join(''))).join('\n');
}
// Every text of a record of UI strings, also those of its nested maps, set as drawn.
function shapeArabic(record) {
  for (const [k, v] of Object.entries(record)) {
    if (typeof v === 'string') record[k] = arabic(v);
    else if (v && typeof v === 'object') shapeArabic(v);
  }
}
// Values that stand for a converted Arabic string until the batch has run.
function resolve(value) {
  if (value && typeof value === 'object' && 'plan' in value) return value.result;
  if (Array.isArray(value)) return value.map(resolve);
  if (value && typeof value === 'object') { const o = {}; for (const [k, v] of Object.entries(value)) o[k] = resolve(v); return o; }
  return value;
}

// --- questions ----------------------------------------------------------------------------
function emptyQuestion() {
  const q = { type: 0 };
  for (const group of ['question', 'answer', 'classification']) for (const l of LANGS) q[group + SUFFIX[l]] = '';
  q.pin = { x: 0, y: 0 };
  q.isPathology = false;
  q.wikipediaUrl = '';
  q.subCategory = '';
  q.subCategory_GREEK = '';
  for (const l of LANGS.slice(1)) q['subCategory' + SUFFIX[l]] = '';
  return q;
}

function setTexts(q, group, texts) {
  for (const l of LANGS) q[group + SUFFIX[l]] = l === 'ar' ? arabic(texts[l]) : texts[l];
}

function labelled(name, description) {
  const out = {};
  for (const l of LANGS) out[l] = description && description[l] ? `${name[l]} (${description[l]})` : name[l];
  return out;
}

function wikipedia(english) { return 'https://en.wikipedia.org/wiki/' + encodeURIComponent(english.replace(/ /g, '_')); }

function imageQuestion(file, pin, answer, classification, system) {
  const q = emptyQuestion();
  for (const l of LANGS) q['question' + SUFFIX[l]] = file;
  setTexts(q, 'answer', answer);
  setTexts(q, 'classification', classification);
  q.pin = { x: pin.x, y: pin.y };
  if (system) {
    q.subCategory = system.en;
    for (const l of LANGS.slice(1)) q['subCategory' + SUFFIX[l]] = l === 'ar' ? arabic(system[l]) : system[l];
  }
  q.wikipediaUrl = wikipedia(answer.en);
  return q;
}

// Keeps a category's answers apart: a text that another structure already answers, in any
// language, would make two right answers.
function addUnique(category, q, key, seen) {
  const keys = LANGS.map((l) => {
    const v = q['answer' + SUFFIX[l]];
    return l + '\u0001' + (typeof v === 'string' ? v : v.source);
  });
  if (keys.some((k) => seen.has(k) && seen.get(k) !== key)) {
    warn(`${category.name}: "${q.answer}" shares an answer with another structure; left out`);
    return false;
  }
  for (const k of keys) seen.set(k, key);
  category.questions.push(q);
  return true;
}

// The pins each picture carries within one category, for the pack's rules.
const pinsOn = new Map();
function notePin(category, file, id, pin) {
  const key = `${category.name}\u0001${file}`;
  if (!pinsOn.has(key)) pinsOn.set(key, { file: `${file} (${category.name})`, category: category.name, image: file, pins: [] });
  pinsOn.get(key).pins.push({ id, x: pin.x, y: pin.y });
}

const sourceText = (v) => (typeof v === 'string' ? v : v.source);

// Refuses a pack that breaks the rules of content/assemble/check.js.
function checkPack(data, medicines, medicineFacts) {
  const pictures = [...pinsOn.values()].map((p) => ({ ...p, ...pngSize(readFileSync(join(picturesDir, p.image))) }));
  const questions = data.categories.flatMap((c) => c.questions.map((q) => ({
    where: `${c.name}: ${sourceText(q.answer)}`,
    answer: Object.fromEntries(LANGS.map((l) => [l, sourceText(q['answer' + SUFFIX[l]])])),
    classification: Object.fromEntries(LANGS.map((l) => [l, sourceText(q['classification' + SUFFIX[l]])])),
  })));
  const asked = new Map();
  for (const p of pinsOn.values()) {
    if (!asked.has(p.category)) asked.set(p.category, { name: p.category, ids: [] });
    asked.get(p.category).ids.push(...p.pins.map((pin) => pin.id));
  }
  return [...checkPinGeometry(pictures), ...checkPartOf(pictures, PART_OF), ...checkPartOfInCategory([...asked.values()], PART_OF),
    ...checkLabels(questions, LANGS), ...checkMedicineFacts(medicines.map((m) => ({ id: m.id, class: m.class.en })), medicineFacts)];
}

function main() {
  const texts = join(contentDir, 'texts');
  const categoriesText = readJson(join(texts, 'categories.json'));
  const systems = readJson(join(texts, 'systems.json'));
  const structures = { ...readJson(join(texts, 'structures.json'), {}), ...readJson(join(texts, 'muscles.json'), {}) };
  // Keyed by the medicine's id.
  const medicines = Object.entries(readJson(join(texts, 'medicine.json'), {})).map(([id, m]) => ({ id, ...m }));
  const anatomy = readJson(join(buildDir, 'anatomy.json'), { pictures: [], structures: [] });
  const ecg = readJson(join(buildDir, 'ecg.json'), { pictures: [] });
  const ecgTexts = readJson(join(contentDir, 'ecg', 'texts.json'), {});

  const systemOf = new Map(anatomy.structures.map((s) => [s.id, s.system]));
  const data = { categories: [], images: [] };
  const images = new Map();
  const addImage = (file, source) => { if (!images.has(file)) images.set(file, source); };

  for (const def of CATEGORIES) {
    const category = { name: def.name, localized: localizedName(categoriesText[def.id], def.id), questions: [] };
    const companion = def.pathology ? { name: def.name + ' Pathology', localized: localizedName(categoriesText[def.pathology], def.pathology), questions: [] } : null;
    const seen = new Map(), seenPathology = new Map();

    if (def.regions) {
      for (const picture of anatomy.pictures.filter((p) => def.regions.includes(p.region))) {
        for (const pin of picture.pins) {
          const s = structures[pin.id];
          if (!s || !complete(s.name, `structure ${pin.id} (${pin.title})`)) continue;
          const found = systems[systemOf.get(pin.id)] || systems[s.system];
          const system = complete(found, `system of ${pin.id}`) ? found : null;
          const q = imageQuestion(picture.file, pin, s.name, labelled(s.name, s.classification), system);
          if (addUnique(category, q, pin.id, seen)) notePin(category, picture.file, pin.id, pin);
          addImage(picture.file, picture.source);
          if (companion && s.pathology && complete(s.pathology.name, `pathology of ${pin.id}`)) {
            const p = imageQuestion(picture.file, pin, s.pathology.name, labelled(s.pathology.name, s.pathology.classification), system);
            p.isPathology = true;
            if (addUnique(companion, p, 'pathology:' + pin.id, seenPathology)) notePin(companion, picture.file, pin.id, pin);
          }
        }
      }
    }
    if (def.ecg) {
      const subs = ecgTexts.subCategories || {};
      for (const picture of ecg.pictures) {
        const target = picture.category === 'ECG' ? category : companion;
        if (!target) continue;
        for (const pin of picture.pins) {
          const entry = ecgTexts[pin.id];
          // The entry holds the name in the seven languages beside its label and sub-category.
          const t = entry && { ...entry, name: Object.fromEntries(LANGS.map((l) => [l, entry[l]])) };
          if (!t || !complete(t.name, `ECG ${pin.id}`)) continue;
          const sub = t.subCategory && subs[t.subCategory];
          const q = imageQuestion(picture.file, pin, t.name, t.classification && complete(t.classification, `ECG ${pin.id} label`) ? labelled(t.name, t.classification) : t.name, sub && complete(sub, `ECG sub-category ${t.subCategory}`) ? sub : null);
          q.isPathology = target === companion;
          if (addUnique(target, q, pin.id, target === companion ? seenPathology : seen)) notePin(target, picture.file, pin.id, pin);
          addImage(picture.file, picture.source);
        }
      }
    }
    if (def.medicine) {
      for (const m of medicines) {
        if (!complete(m.name, `medicine ${m.id}`) || !complete(m.paragraph, `medicine ${m.id} paragraph`) || !complete(m.class, `medicine ${m.id} class`)) continue;
        const q = emptyQuestion();
        q.type = 1;
        setTexts(q, 'question', m.paragraph);
        setTexts(q, 'answer', m.name);
        // Labelled like every other question, "Drug (class)": the drug names the question in the
        // review list, and each drug keeps its own progress.
        setTexts(q, 'classification', labelled(m.name, m.class));
        q.subCategory = m.class.en;
        for (const l of LANGS.slice(1)) q['subCategory' + SUFFIX[l]] = l === 'ar' ? arabic(m.class[l]) : m.class[l];
        q.wikipediaUrl = m.url || wikipedia(m.name.en);
        addUnique(category, q, m.id, seen);
      }
    }
    data.categories.push(category);
    if (companion && companion.questions.length) data.categories.push(companion);
  }
  for (const [imageName, source] of images) data.images.push({ imageName, source });

  // The UI texts of every language.
  const strings = {};
  for (const l of LANGS) {
    const record = readJson(join(texts, 'localization', `strings-${UI_TAGS[l]}.json`));
    if (l === 'ar') shapeArabic(record);
    strings[l] = record;
  }

  const faults = checkPack(data, medicines, readJson(join(texts, 'medicine-facts.json')));
  if (faults.length) {
    for (const f of faults) console.error('fault: ' + f);
    throw new Error(`${faults.length} faults in the pack; nothing written`);
  }

  finishArabic();
  const out = resolve(data);
  mkdirSync(join(buildDir, 'localization'), { recursive: true });
  writeFileSync(join(buildDir, 'quizdata.json'), JSON.stringify(out, null, 1));
  for (const l of LANGS) writeFileSync(join(buildDir, 'localization', `strings-${UI_TAGS[l]}.json`), JSON.stringify(resolve(strings[l]), null, 1));

  const counts = out.categories.map((c) => `${c.name}: ${c.questions.length}`);
  const total = out.categories.reduce((n, c) => n + c.questions.length, 0);
  for (const w of warnings) console.error('warning: ' + w);
  console.log(`${total} questions, ${out.images.length} pictures\n  ` + counts.join('\n  '));
}

function localizedName(texts, id) {
  const out = { en: '', es: '', fr: '', it: '', zhHans: '', ru: '', ar: '' };
  if (!complete(texts, `category ${id}`)) return out;
  for (const l of LANGS) out[l] = l === 'ar' ? arabic(texts[l]) : texts[l];
  return out;
}

main();
