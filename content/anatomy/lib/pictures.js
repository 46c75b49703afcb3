'use strict';
// The regional pictures: which drawing, which part of it (crop in the
// drawing's own coordinates: x0, y0, x1, y1), and which shapes are coloured,
// in drawing order (later ones are painted over earlier ones). Every
// coloured shape is a pin candidate; the build drops those that end up too
// small or too hidden to point at.

const U = (n) => `UBERON_${n}`;

const HEAD_NECK = [
  U('0002240'), // spinal cord, behind everything else
  U('0000955'), U('0002037'), U('0000007'),
  U('0000970'), U('0001706'), U('0001728'), U('0000167'), U('0001723'), U('0002372'),
  U('0001831'), U('0001736'),
  U('0001043'), U('0000341'), U('0003126'), U('0002046'),
];

const THORAX = [
  U('0001103'), U('0000947'), U('0001043'), U('0002048'), U('0002185'), U('0003126'), U('0000948'),
];

const HEART = [
  U('0000947'), U('0000948'), U('0006618'), U('0002079'), U('0002084'), U('0001621'),
  U('0002135'), U('0002134'), U('0002146'),
];

const ABDOMEN = [
  U('0000947'), U('0001155'), U('0002108'), U('0002106'), U('0000945'),
  U('0007650'), U('0001264'), U('0002114'), U('0002107'), U('0002110'),
];

// Kidneys and what lies about them, with the gut left out so that they show.
const URINARY = [
  U('0000947'), U('0002113'), U('0002369'), U('0002106'), U('0001264'), U('0001255'),
];

const PELVIS_MALE = [
  U('0001155'), U('0002116'), U('0001153'), U('0001154'), U('0001000'), U('0001255'),
  U('0002367'), U('0000989'), U('0000473'), U('0001301'),
];

const PELVIS_FEMALE = [
  U('0001155'), U('0002116'), U('0001153'), U('0001154'), U('0001052'), U('0001255'),
  U('0000995'), U('0001295'), U('0003889'), U('0000992'), U('0000002'), U('0000996'),
];

const BODY = (boneId) => [
  U('0001021'), U('0000029'), U('0001013'), U('0001134'), boneId, U('0002371'), U('0007844'),
  U('0000955'), U('0002048'), U('0000948'), U('0002107'), U('0000945'), U('0002108'), U('0001155'),
  U('0001255'),
];

const PICTURES = [
  { file: 'anat_head_neck_male.png', drawing: 'male', region: 'head and neck', crop: [43, 0, 63, 33], layers: HEAD_NECK },
  { file: 'anat_head_neck_female.png', drawing: 'female', region: 'head and neck', crop: [42.5, 0, 62.5, 33], layers: HEAD_NECK },
  { file: 'anat_thorax_male.png', drawing: 'male', region: 'thorax', crop: [36, 26, 70, 66], layers: THORAX },
  { file: 'anat_thorax_female.png', drawing: 'female', region: 'thorax', crop: [36, 24, 69, 63], layers: THORAX },
  { file: 'anat_heart_male.png', drawing: 'male', region: 'heart', crop: [46.5, 38.5, 59.5, 53.5], layers: HEART },
  { file: 'anat_heart_female.png', drawing: 'female', region: 'heart', crop: [47, 39.5, 59, 53.5], layers: HEART },
  { file: 'anat_abdomen_male.png', drawing: 'male', region: 'abdomen', crop: [37, 52, 69, 88], layers: ABDOMEN },
  { file: 'anat_abdomen_female.png', drawing: 'female', region: 'abdomen', crop: [37, 52, 67, 88], layers: ABDOMEN },
  { file: 'anat_kidneys_male.png', drawing: 'male', region: 'retroperitoneum', crop: [38, 50, 68, 96], layers: URINARY },
  { file: 'anat_kidneys_female.png', drawing: 'female', region: 'retroperitoneum', crop: [37, 53, 67, 95], layers: URINARY },
  { file: 'anat_pelvis_male.png', drawing: 'male', region: 'pelvis', crop: [38, 78, 66, 106], layers: PELVIS_MALE },
  { file: 'anat_pelvis_female.png', drawing: 'female', region: 'pelvis', crop: [39.5, 77, 64.5, 100], layers: PELVIS_FEMALE },
  // Closer views of the pelvis, where the small organs are easier to point at.
  { file: 'anat_pelvis_male_close.png', drawing: 'male', region: 'pelvis', crop: [42, 84, 62, 104], layers: PELVIS_MALE },
  { file: 'anat_pelvis_female_close.png', drawing: 'female', region: 'pelvis', crop: [42, 82, 62, 98], layers: PELVIS_FEMALE },
  { file: 'anat_body_male.png', drawing: 'male', region: 'whole body', crop: [0, 0, 106, 195.4], layers: BODY(U('00024818')) },
  { file: 'anat_body_female.png', drawing: 'female', region: 'whole body', crop: [0, 0, 105.4, 194.7], layers: BODY(U('0002481')) },
  {
    file: 'anat_brain_medial.png', drawing: 'brain', region: 'brain', crop: [0, 58, 72, 124],
    layers: [
      U('0002360'), U('0000956'), U('0000451'), U('0003027'), U('0002285'), U('0001894'), U('0002421'),
      U('0001897'), U('0001898'), U('0001876'), U('0001882'), U('0001905'), U('0002148'), U('0001896'),
      U('0002037'),
    ],
  },
  {
    file: 'anat_brain_lateral.png', drawing: 'brain', region: 'brain', crop: [76, 58, 143.5, 124],
    layers: [
      U('0001870'), U('0001872'), U('0002021'), U('0001871'), U('0002702'), U('0002771'),
      U('0002037'),
    ],
  },
  {
    file: 'anat_brain_axial.png', drawing: 'brain', region: 'brain', crop: [90, 0, 136, 50],
    layers: [U('0001873'), U('0001874'), U('0001875')],
  },
  { file: 'anat_muscles_front.png', drawing: 'muscles_front', region: 'muscles', crop: [0, 0, 100, 197], layers: null },
  { file: 'anat_muscles_back.png', drawing: 'muscles_back', region: 'muscles', crop: [0, 0, 100, 221], layers: null },
  // The upper and lower halves of the muscle maps, closer.
  { file: 'anat_muscles_front_upper.png', drawing: 'muscles_front', region: 'muscles', crop: [0, 20, 100, 110], layers: null },
  { file: 'anat_muscles_front_lower.png', drawing: 'muscles_front', region: 'muscles', crop: [10, 95, 90, 197], layers: null },
  { file: 'anat_muscles_back_upper.png', drawing: 'muscles_back', region: 'muscles', crop: [0, 20, 100, 120], layers: null },
  { file: 'anat_muscles_back_lower.png', drawing: 'muscles_back', region: 'muscles', crop: [10, 105, 90, 221], layers: null },
];

module.exports = { PICTURES };
