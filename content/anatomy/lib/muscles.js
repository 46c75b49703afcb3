'use strict';
// Turns the muscle map's polygon tables (front and back view, 100 units wide
// units) into a drawing laid out like the organ drawings: one outline layer
// for the parts that are not asked (head, neck, knees ...) and one layer of
// shapes with ids, one group per muscle.
const fs = require('fs');

const FRONT = {
  CHEST: 'VLM_pectoralis_major', OBLIQUES: 'VLM_external_oblique', ABS: 'VLM_rectus_abdominis',
  BICEPS: 'VLM_biceps_brachii', TRICEPS: 'VLM_triceps_brachii', FRONT_DELTOIDS: 'VLM_deltoid',
  ABDUCTORS: 'VLM_hip_adductors', QUADRICEPS: 'VLM_quadriceps_femoris', FOREARM: 'VLM_forearm_flexors',
};
// The map's hamstrings are one shape: the three are asked by name on our own drawing of the back of
// the leg (lib/limb_muscles.js), so the map leaves them grey.
const BACK = {
  TRAPEZIUS: 'VLM_trapezius', BACK_DELTOIDS: 'VLM_deltoid', UPPER_BACK: 'VLM_latissimus_dorsi',
  TRICEPS: 'VLM_triceps_brachii', LOWER_BACK: 'VLM_erector_spinae', FOREARM: 'VLM_forearm_extensors',
  GLUTEAL: 'VLM_gluteus_maximus', ABDUCTOR: 'VLM_hip_adductors',
  CALVES: 'VLM_gastrocnemius', LEFT_SOLEUS: 'VLM_soleus', RIGHT_SOLEUS: 'VLM_soleus',
};

// Reads one exported table ("anteriorData" or "posteriorData") from the
// package's source as [{ muscle, polygons: [points text] }].
function readTable(source, name) {
  const start = source.indexOf(`export const ${name}`);
  if (start < 0) throw new Error(`muscle table ${name} not found`);
  const end = source.indexOf('];', start);
  const body = source.slice(start, end);
  const re = /muscle:\s*MuscleType\.(\w+),\s*svgPoints:\s*\[([^\]]*)\]/g;
  const rows = [];
  let m;
  while ((m = re.exec(body))) {
    rows.push({ muscle: m[1], polygons: [...m[2].matchAll(/'([^']*)'/g)].map((a) => a[1].trim()) });
  }
  if (rows.length === 0) throw new Error(`muscle table ${name} is empty`);
  return rows;
}

function drawingSvg(rows, idOf) {
  const outline = [];
  const groups = new Map();
  for (const row of rows) {
    const id = idOf[row.muscle];
    const polys = row.polygons.map((p) => `<polygon points="${p}"/>`).join('');
    if (!id) { outline.push(polys); continue; }
    if (!groups.has(id)) groups.set(id, []);
    groups.get(id).push(polys);
  }
  const efo = [...groups].map(([id, polys]) => `<g id="${id}" style="fill:none;stroke:none">${polys.join('')}</g>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="221" viewBox="0 0 100 221">'
    + `<g id="LAYER_OUTLINE"><g style="fill:#c4c8cc;stroke:#8a8f94;stroke-width:0.3">${outline.join('')}</g></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

function muscleDrawings(assetsPath) {
  const source = fs.readFileSync(assetsPath, 'utf8');
  return {
    muscles_front: drawingSvg(readTable(source, 'anteriorData'), FRONT),
    muscles_back: drawingSvg(readTable(source, 'posteriorData'), BACK),
  };
}

module.exports = { muscleDrawings, readTable };
