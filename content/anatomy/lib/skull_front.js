'use strict';
// Our own drawing of the skull from the front, in the drawings' layout (LAYER_OUTLINE: the skull's
// silhouette and the dark openings of the orbits and the nose; LAYER_EFO: one shape per bone, keyed
// by the ids of the side view; a paired bone is one shape of two parts). The patient's right is the
// viewer's left. Units are millimetres; y grows down and the midline is x = 60.
//
// The frontal bone makes the forehead and the roofs of the orbits, with the parietal bones beyond it
// at the top and the temporal squamae at the sides; the greater wings of the sphenoid line the back
// of the orbits, the ethmoid their inner walls and the upper nasal septum, the vomer the lower
// septum; the inferior nasal conchae jut from the side walls of the nasal aperture (both in grey). The zygomatic
// bones make the cheeks and the outer rims of the orbits, the maxillae the floor of the orbits, the
// sides of the nose and the upper teeth, the nasal bones the bridge of the nose; the mandible holds
// the lower teeth.

const { pts } = require('./skeleton');

// Points along a chain of cubic Bézier segments: a start point, then [control, control, end] each.
function chain(start, ...segments) {
  const n = 10;
  const out = [start];
  let p0 = start;
  for (const [p1, p2, p3] of segments) {
    for (let i = 1; i <= n; i++) {
      const t = i / n, u = 1 - t;
      out.push([0, 1].map((k) => u * u * u * p0[k] + 3 * u * u * t * p1[k] + 3 * u * t * t * p2[k] + t * t * t * p3[k]));
    }
    p0 = p3;
  }
  return out;
}
const mirror = (list) => list.map(([x, y]) => [120 - x, y]);
// A shape across the midline: its right half (from the midline round to the midline) and the mirror.
const across = (half) => pts([...half, ...mirror(half).reverse()]);
// A paired bone: the right one and its mirror image.
const both = (list) => pts(list) + pts(mirror(list));

const RIGHT_ORBIT = chain([31, 60], [[29, 50], [36, 44], [44, 44]], [[50, 44], [56, 48], [56, 55]], [[56, 62], [54, 69], [46, 70]], [[38, 71], [32, 68], [31, 60]]);

const SHAPES = [
  ['VLK_temporal_bone', both(chain([13, 50], [[12, 58], [13, 68], [16, 76]], [[18, 78], [20, 78], [21, 76]], [[20, 68], [19, 58], [19, 50]]))],
  ['VLK_parietal_bone', both(chain([13.4, 48], [[12, 34], [17, 21], [26, 13]], [[28, 15], [29.4, 16], [30, 17.6]], [[23, 25], [19.6, 36], [19.6, 48]]))],
  ['VLK_frontal_bone', across(chain([60, 3], [[44, 3], [32, 8], [26, 14]], [[20, 22], [19.4, 36], [20, 48]], [[21, 54], [24, 58], [28, 60]],
    [[29, 50], [36, 43], [44, 43]], [[51, 43], [56, 47], [57.4, 52]], [[58.4, 53], [59.4, 53.4], [60, 53.4]]))],
  // The greater wing of the sphenoid at the back of the orbit, with the superior orbital fissure below it.
  ['VLK_sphenoid_bone', both(chain([34, 52], [[37, 47.4], [43, 46.6], [47, 49]], [[45, 53], [43, 56.6], [41, 60]], [[38, 61], [35, 59], [34, 52]]))],
  // The ethmoid: the orbital plate in the inner wall of the orbit and the perpendicular plate in the septum.
  ['VLK_ethmoid_bone', both(chain([49, 50], [[52, 50], [54.4, 53], [54.6, 57]], [[54.6, 61], [53, 64], [50.6, 64]], [[49.6, 60], [49.4, 55], [49, 50]]))
    + pts([[58.8, 68], [61.2, 68], [61.4, 80], [58.6, 80]])],
  ['VLK_zygomatic_bone', both(chain([21, 62], [[24, 60], [27, 60], [30, 62.4]], [[31.4, 67], [36, 71.4], [42, 72.4]], [[40, 78], [36, 84], [30, 86]],
    [[26, 86], [22, 82], [20.4, 78]], [[19.6, 72], [19.6, 66], [21, 62]]))],
  // The maxillae round the nasal aperture and under the orbits, down to the upper teeth.
  ['VLK_maxilla', across(chain([60, 96], [[58.4, 95.6], [58, 93], [58, 92]], [[54, 92], [50.4, 89], [50.6, 84]], [[51, 78], [53, 74], [55.6, 70.4]],
    [[54, 70], [50, 71], [46, 71.6]], [[40, 72.6], [38, 74], [42, 72.6]], [[38, 79], [35, 84], [31, 87]], [[31, 94], [33, 100], [36, 104]],
    [[44, 106.4], [52, 107], [60, 107]]))],
  ['VLK_nasal_bone', both(chain([56.4, 54], [[58, 54], [59.6, 54], [59.8, 54]], [[59.8, 60], [59.8, 66], [59.8, 70]], [[58, 70], [56.6, 70.2], [55.4, 70.6]],
    [[56.6, 66], [56.8, 60], [56.4, 54]]))],
  ['VLK_mandible', across(chain([60, 110], [[50, 110], [42, 110], [36, 108]], [[30, 106], [28, 100], [27, 90]], [[26, 88], [24, 86], [22, 86]],
    [[21, 96], [21, 106], [24, 114]], [[30, 124], [44, 132], [60, 133]]))],
];

const SILHOUETTE = across(chain([60, 0], [[30, 0], [10, 18], [10, 48]], [[10, 62], [12, 72], [15, 78]], [[18, 80], [20, 86], [21, 96]],
  [[21, 106], [22, 112], [24, 116]], [[30, 126], [44, 134], [60, 134]]));
const OPENINGS = pts(RIGHT_ORBIT) + pts(mirror(RIGHT_ORBIT))
  + across(chain([60, 68], [[57, 70], [53, 75], [51.6, 80]], [[50.4, 86], [52, 92], [56, 93.4]], [[58, 94], [59, 94], [60, 94]]));
// The vomer in the lower nasal septum and the inferior nasal conchae on the side walls of the
// aperture, in grey: the nasal cavity they wall is asked on the midline section.
const NASAL = pts([[58.6, 80.4], [61.4, 80.4], [62, 95], [58, 95]])
  + both(chain([52.2, 84], [[54.6, 83], [56.6, 84.6], [56.8, 87.4]], [[56.4, 90], [54.4, 91], [52.8, 90.4]], [[51.6, 88], [51.6, 86], [52.2, 84]]));
// The teeth, drawn over the jaws where the bones leave them.
const TEETH = across(chain([60, 104], [[52, 104], [44, 104], [38, 103]], [[38, 106], [38, 109], [38, 112]], [[44, 113], [52, 113], [60, 113]]));

function skullFrontSvg() {
  const efo = SHAPES.map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="120" height="136" viewBox="0 -1 120 136">'
    + `<g id="LAYER_OUTLINE"><path style="fill:#6f7377;stroke:#2b2b2b;stroke-width:0.3" d="${SILHOUETTE}"/>`
    + `<path style="fill:#3a3d40" d="${OPENINGS}"/><path style="fill:#a9adb1;stroke:#2b2b2b;stroke-width:0.3" d="${NASAL}"/><path style="fill:#f4f1e8;stroke:#8a8f94;stroke-width:0.3" d="${TEETH}"/></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

module.exports = { skullFrontSvg, SKULL_FRONT_SHAPES: SHAPES.map(([id]) => id) };
