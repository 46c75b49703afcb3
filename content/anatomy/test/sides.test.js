'use strict';
// Our own drawings put each structure on the patient's side it belongs to: a limb seen from the front
// has its lateral side on the viewer's left, seen from behind on the viewer's right, and a
// cross-section seen from below has the patient's right on the viewer's left and the front at the top.
const test = require('node:test');
const assert = require('node:assert');
const { limbMusclesSvg } = require('../lib/limb_muscles');
const { thoraxSectionSvg, abdomenSectionSvg } = require('../lib/sections');

// The centre of a shape's outline points, of those of its parts (subpaths) whose points lie in the
// given x range (a view of the drawing).
function centre(svg, id, [x0, x1] = [-Infinity, Infinity]) {
  const m = svg.match(new RegExp(`<path id="${id}"[^>]* d="([^"]+)"`));
  assert.ok(m, `no shape ${id}`);
  const points = m[1].split('M').filter(Boolean)
    .map((part) => [...part.matchAll(/(-?\d+(?:\.\d+)?) (-?\d+(?:\.\d+)?)/g)].map((p) => [Number(p[1]), Number(p[2])]))
    .filter((part) => part.every(([x]) => x >= x0 && x <= x1))
    .flat();
  assert.ok(points.length > 0, `${id} has no part in ${x0}..${x1}`);
  return { x: points.reduce((a, p) => a + p[0], 0) / points.length, y: points.reduce((a, p) => a + p[1], 0) / points.length };
}

test('the muscles of the limbs lie on their sides, from the front and from behind', () => {
  const svg = limbMusclesSvg();
  const FRONT = [-10, 46], ARM_BACK = [46, 100], LEG_BACK = [100, 170];
  // [lateral, medial, view, lateral on the viewer's right]
  const cases = [
    ['VLM_brachioradialis', 'VLM_forearm_flexors', FRONT, false],
    ['VLM_thenar_muscles', 'VLM_hypothenar_muscles', FRONT, false],
    ['VLM_brachioradialis', 'VLM_forearm_extensors', ARM_BACK, true],
    ['VLM_biceps_femoris', 'VLM_semitendinosus', LEG_BACK, true],
    ['VLM_gluteus_medius', 'VLM_hip_adductors', LEG_BACK, true],
  ];
  for (const [lateral, medial, view, onTheRight] of cases) {
    const l = centre(svg, lateral, view).x, m = centre(svg, medial, view).x;
    assert.ok(onTheRight ? l > m : l < m, `${lateral} (x ${l.toFixed(1)}) beside ${medial} (x ${m.toFixed(1)})`);
  }
  // The soleus shows below the gastrocnemius and ends in the tendon, which reaches lower still.
  const gastrocnemius = centre(svg, 'VLM_gastrocnemius').y, soleus = centre(svg, 'VLM_soleus').y;
  assert.ok(gastrocnemius < soleus && soleus < centre(svg, 'VLM_achilles_tendon').y);
});

test('the cross-sections have the patient\'s right on the viewer\'s left and the front at the top', () => {
  const thorax = thoraxSectionSvg(), abdomen = abdomenSectionSvg();
  const U = (n) => `UBERON_${n}`;
  // [svg, structure on the patient's right, structure on the patient's left]
  for (const [svg, right, left] of [
    [thorax, U('0002078'), U('0002084')], // right atrium, left ventricle
    [thorax, U('0001043'), U('0000947')], // oesophagus, descending aorta
    [abdomen, U('0002107'), U('0002106')], // liver, spleen
    [abdomen, 'VLV_inferior_vena_cava', U('0000947')],
  ]) assert.ok(centre(svg, right).x < centre(svg, left).x, `${right} left of ${left}`);
  // The right ventricle lies in front, behind the sternum; the left atrium at the back, before the oesophagus.
  const y = (id) => centre(thorax, id).y;
  assert.ok(y('VLB_sternum') < y(U('0002080')) && y(U('0002080')) < y(U('0002079')) && y(U('0002079')) < y(U('0001043')));
});
