'use strict';
// Rules the assembled pack must keep, as a player meets it: where pins stand on a picture and how
// questions are labelled. The assembler refuses to write a pack that breaks one; the anatomy build
// uses the same geometry to place its pins. Every function returns a list of faults (strings).

// A pin is drawn as ui/pin.png (96×128) at half size: 48 px wide and 64 px tall in the picture's own
// pixels, its tip (the bottom centre) on the pin's point. The whole graphic must lie on the picture.
const PIN_WIDTH_PX = 48;
const PIN_HEIGHT_PX = 64;
// Two pins of one picture closer than this cannot be told apart by a player.
const MIN_PIN_SPACING_PX = 40;

// The box the pin graphic covers, in picture pixels, for a pin at fractions (x, y).
function pinBox(pin, width, height) {
  const px = pin.x * width, py = pin.y * height;
  return { left: px - PIN_WIDTH_PX / 2, right: px + PIN_WIDTH_PX / 2, top: py - PIN_HEIGHT_PX, bottom: py };
}

function graphicInside(pin, width, height) {
  const b = pinBox(pin, width, height);
  return b.left >= 0 && b.right <= width && b.top >= 0 && b.bottom <= height;
}

// pictures: [{ file, width, height, pins: [{ id, x, y }] }] — one entry per picture and category.
function checkPinGeometry(pictures) {
  const faults = [];
  for (const p of pictures) {
    for (const pin of p.pins) {
      if (!graphicInside(pin, p.width, p.height)) {
        const b = pinBox(pin, p.width, p.height);
        faults.push(`${p.file}: the pin of ${pin.id} at (${pin.x}, ${pin.y}) would be drawn outside the picture `
          + `(${Math.round(b.left)}..${Math.round(b.right)} × ${Math.round(b.top)}..${Math.round(b.bottom)} px on ${p.width}×${p.height})`);
      }
    }
    for (let i = 0; i < p.pins.length; i++) {
      for (let j = i + 1; j < p.pins.length; j++) {
        const a = p.pins[i], b = p.pins[j];
        const d = Math.hypot((a.x - b.x) * p.width, (a.y - b.y) * p.height);
        if (d < MIN_PIN_SPACING_PX) faults.push(`${p.file}: pins ${a.id} and ${b.id} are ${d.toFixed(1)} px apart (at least ${MIN_PIN_SPACING_PX})`);
      }
    }
  }
  return faults;
}

// partOf: [[part, whole], ...]. Returns a function telling whether a is (transitively) part of b.
function partOfRelation(partOf) {
  const wholes = new Map();
  for (const [part, whole] of partOf) {
    if (!wholes.has(part)) wholes.set(part, new Set());
    wholes.get(part).add(whole);
  }
  return (a, b) => {
    const seen = new Set();
    const stack = [a];
    while (stack.length) {
      const x = stack.pop();
      for (const w of wholes.get(x) || []) {
        if (w === b) return true;
        if (!seen.has(w)) { seen.add(w); stack.push(w); }
      }
    }
    return false;
  };
}

// A picture that carries a structure and one of its parts has two right answers for the part's pin.
function checkPartOf(pictures, partOf) {
  const isPart = partOfRelation(partOf);
  const faults = [];
  for (const p of pictures) {
    const ids = [...new Set(p.pins.map((q) => q.id))];
    for (const a of ids) for (const b of ids) if (a !== b && isPart(a, b)) faults.push(`${p.file}: carries ${b} and its part ${a}`);
  }
  return faults;
}

// A question's wrong answers come from its own picture first and, when that has too few other answers,
// from anywhere in its category. So a category that asks a structure and one of its parts, on any of its
// pictures, may offer both for one pin: two right answers. categories: [{ name, ids: [structure id] }].
function checkPartOfInCategory(categories, partOf) {
  const isPart = partOfRelation(partOf);
  const faults = [];
  for (const c of categories) {
    const ids = [...new Set(c.ids)].sort();
    for (const a of ids) for (const b of ids) if (a !== b && isPart(a, b)) faults.push(`${c.name}: asks ${b} and its part ${a}`);
  }
  return faults;
}

// Every question's classification is "Name (description)": its answer, then a description in
// brackets, in every language. questions: [{ where, answer: { <lang>: text }, classification: { <lang>: text } }].
function checkLabels(questions, langs) {
  const faults = [];
  for (const q of questions) {
    for (const l of langs) {
      const name = q.answer[l] || '';
      const label = q.classification[l] || '';
      const ok = name !== '' && label.startsWith(`${name} (`) && label.endsWith(')') && label.length > name.length + 3
        && label.slice(name.length + 2, -1).trim() !== '';
      if (!ok) faults.push(`${q.where} (${l}): classification "${label}" is not "${name} (description)"`);
    }
  }
  return faults;
}

// A medicine question's paragraph must fit its drug and no other: the table of the pack lists, for
// each drug of a class with several members, the facts true of it (`facts`) and the facts its
// paragraph states (`says`). A paragraph whose statements, with its class, another drug also meets
// has two right answers. medicines: [{ id, class }] (class: the English class name);
// table: { <id>: { facts: [...], says: [...] } }.
function checkMedicineFacts(medicines, table) {
  const faults = [];
  const classOf = new Map(medicines.map((m) => [m.id, m.class]));
  const members = new Map();
  for (const m of medicines) members.set(m.class, (members.get(m.class) || 0) + 1);
  for (const id of Object.keys(table)) if (!classOf.has(id)) faults.push(`medicine facts: ${id} is not a medicine of the pack`);
  const known = (m) => new Set([...(table[m.id] ? table[m.id].facts : []), `class:${m.class}`]);
  for (const a of medicines) {
    const entry = table[a.id];
    if (!entry) {
      if (members.get(a.class) > 1) faults.push(`${a.id}: no facts, though ${members.get(a.class)} drugs share its class ${a.class}`);
      continue;
    }
    const own = known(a);
    for (const f of entry.says) if (!own.has(f)) faults.push(`${a.id}: its paragraph says ${f}, which its facts do not hold`);
    const says = [...entry.says, `class:${a.class}`];
    for (const b of medicines) {
      if (b === a) continue;
      const other = known(b);
      if (says.every((f) => other.has(f))) faults.push(`${a.id}: its paragraph fits ${b.id} as well (${entry.says.join(', ') || 'its class alone'})`);
    }
  }
  return faults;
}

// Width and height of a PNG file's bytes, from its IHDR chunk.
function pngSize(bytes) {
  if (bytes.length < 24 || bytes.toString('latin1', 12, 16) !== 'IHDR') throw new Error('not a PNG');
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

module.exports = {
  PIN_WIDTH_PX, PIN_HEIGHT_PX, MIN_PIN_SPACING_PX, pinBox, graphicInside, checkPinGeometry, partOfRelation,
  checkPartOf, checkPartOfInCategory, checkLabels, checkMedicineFacts, pngSize,
};
