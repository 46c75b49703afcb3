'use strict';
// The regional pictures: which drawing, which part of it (crop in the
// drawing's own coordinates: x0, y0, x1, y1), and which shapes are coloured,
// in drawing order (later ones are painted over earlier ones). Every
// coloured shape is a pin candidate; the build drops those that end up too
// small or too hidden to point at.

const U = (n) => `UBERON_${n}`;

// The drawings put the cerebellum as a butterfly above the eyes with the
// pituitary inside it, so both are left out of these views (the brain
// pictures show them). The male drawing also starts the spinal cord at eye
// level, covers the larynx with the thyroid and puts the oesophagus on the
// patient's right; those are shown in the female view only. The oral cavity
// holds the tongue and the pharynx the nasopharynx: one of each pair is shown.
const HEAD_NECK_MALE = [
  U('0000955'),
  U('0000970'), U('0001706'), U('0001728'), U('0000167'), U('0002372'),
  U('0001831'), U('0001736'),
  U('0003126'),
];

const HEAD_NECK_FEMALE = [
  U('0000955'),
  U('0000970'), U('0001706'), U('0001728'), U('0000167'), U('0002372'),
  U('0001831'), U('0001736'),
  U('0001043'), U('0003126'), U('0002046'),
];

const THORAX = [
  U('0001103'), U('0000947'), U('0001043'), U('0002048'), U('0002185'), U('0003126'), U('0000948'),
];

const HEART = [
  U('0000947'), U('0000948'), U('0006618'), U('0002079'), U('0002084'), U('0001621'),
  U('0002135'), U('0002134'), U('0002146'),
];

// The duodenum is shown with the kidneys, where the small intestine is not;
// so is the aorta, which shows here only above the renal arteries.
const ABDOMEN = [
  U('0001155'), U('0002108'), U('0002106'), U('0000945'),
  U('0007650'), U('0001264'), U('0002107'), U('0002110'),
];

// Kidneys and what lies about them, with the gut left out so that they show.
const URINARY = [
  U('0000947'), U('0002113'), U('0002369'), U('0002106'), U('0001264'), U('0002114'), U('0001255'),
];

const PELVIS_MALE = [
  U('0001155'), U('0002116'), U('0001153'), U('0001154'), U('0001000'), U('0001255'),
  U('0002367'), U('0000989'), U('0000473'), U('0001301'),
];

// The uterus in the wide view; its lining and cervix, on the uterus drawn as
// backdrop, in the close one.
const PELVIS_FEMALE = [
  U('0001155'), U('0002116'), U('0001153'), U('0001154'), U('0001052'), U('0001255'),
  U('0000995'), U('0003889'), U('0000992'), U('0000996'),
];

const PELVIS_FEMALE_CLOSE = [
  U('0001155'), U('0002116'), U('0001153'), U('0001154'), U('0001052'), U('0001255'),
  U('0000995'), U('0001295'), U('0003889'), U('0000992'), U('0000002'), U('0000996'),
];

// Bone marrow is drawn as a whole femur, the same as bone: left out.
const BODY = (boneId) => [
  U('0001021'), U('0000029'), U('0001013'), U('0001134'), boneId, U('0007844'),
  U('0000955'), U('0002048'), U('0000948'), U('0002107'), U('0000945'), U('0002108'), U('0001155'),
  U('0001255'),
];

// The patient's left is the viewer's right.
const LEFT_HALF = [0.5, 0, 1, 1];
const TRACHEA_RINGS = [0, 0.9, 1, 1];
// Ulcerative colitis spreads from the rectum: the colon is pinned on its descending part.
const ABDOMEN_AREAS = { [U('0001155')]: [0.72, 0.6, 1, 1] };
// The drawings' lymph nodes include a wedge in mid-abdomen: the pin goes to the node by the
// patient's left arm.
const UPPER_NODES = { [U('0000029')]: [0.6, 0.3, 1, 0.42] };
const UPPER_NODES_TRUNK = { [U('0000029')]: [0.7, 0.3, 1, 0.6] };
// The aorta below the renal arteries, where an abdominal aneurysm sits.
const INFRARENAL_AORTA = { [U('0000947')]: [0, 0.4, 1, 1] };

const PICTURES = [
  { file: 'anat_head_neck_male.png', drawing: 'male', region: 'head and neck', crop: [43, 0, 63, 36], layers: HEAD_NECK_MALE, pinAreas: { [U('0003126')]: TRACHEA_RINGS } },
  { file: 'anat_head_neck_female.png', drawing: 'female', region: 'head and neck', crop: [42.5, 0, 62.5, 36], layers: HEAD_NECK_FEMALE, pinAreas: { [U('0003126')]: TRACHEA_RINGS } },
  // Closer views: the mouth (tongue and tonsil, on the oral cavity drawn as backdrop) and the neck.
  { file: 'anat_mouth_male.png', drawing: 'male', region: 'head and neck', crop: [46, 12, 60, 24], layers: [U('0001728'), U('0000167'), U('0001723'), U('0002372'), U('0001831')], backdrop: [U('0000167')] },
  { file: 'anat_neck_female.png', drawing: 'female', region: 'head and neck', crop: [44, 17, 61, 36], layers: [U('0001736'), U('0001043'), U('0000341'), U('0003126'), U('0002046')], pinAreas: { [U('0003126')]: [0, 0.78, 1, 1] } },
  { file: 'anat_thorax_male.png', drawing: 'male', region: 'thorax', crop: [36, 26, 70, 66], layers: THORAX, pinAreas: { [U('0003126')]: [0, 0.2, 1, 1] } },
  { file: 'anat_thorax_female.png', drawing: 'female', region: 'thorax', crop: [36, 24, 69, 63], layers: THORAX, pinAreas: { [U('0003126')]: [0, 0.2, 1, 1] } },
  { file: 'anat_heart_male.png', drawing: 'male', region: 'heart', crop: [46.5, 38.5, 59.5, 53.5], layers: HEART, backdrop: [U('0000948')], pinAreas: { [U('0006618')]: LEFT_HALF } },
  { file: 'anat_heart_female.png', drawing: 'female', region: 'heart', crop: [47, 39.5, 59, 53.5], layers: HEART, backdrop: [U('0000948')], pinAreas: { [U('0006618')]: LEFT_HALF } },
  { file: 'anat_abdomen_male.png', drawing: 'male', region: 'abdomen', crop: [37, 52, 69, 88], layers: ABDOMEN, pinAreas: ABDOMEN_AREAS },
  { file: 'anat_abdomen_female.png', drawing: 'female', region: 'abdomen', crop: [37, 52, 67, 88], layers: ABDOMEN, pinAreas: ABDOMEN_AREAS },
  { file: 'anat_kidneys_male.png', drawing: 'male', region: 'retroperitoneum', crop: [38, 50, 68, 96], layers: URINARY, pinAreas: INFRARENAL_AORTA },
  { file: 'anat_kidneys_female.png', drawing: 'female', region: 'retroperitoneum', crop: [37, 53, 67, 95], layers: URINARY, pinAreas: INFRARENAL_AORTA },
  { file: 'anat_pelvis_male.png', drawing: 'male', region: 'pelvis', crop: [38, 78, 66, 106], layers: PELVIS_MALE },
  { file: 'anat_pelvis_female.png', drawing: 'female', region: 'pelvis', crop: [39.5, 77, 64.5, 100], layers: PELVIS_FEMALE },
  // Closer views of the pelvis, where the small organs are easier to point at.
  { file: 'anat_pelvis_male_close.png', drawing: 'male', region: 'pelvis', crop: [42, 84, 62, 104], layers: PELVIS_MALE },
  { file: 'anat_pelvis_female_close.png', drawing: 'female', region: 'pelvis', crop: [42, 82, 62, 98], layers: PELVIS_FEMALE_CLOSE, backdrop: [U('0000995')] },
  // The body pictures start above the head, so that a pin on the brain stays on the picture.
  { file: 'anat_body_male.png', drawing: 'male', region: 'whole body', crop: [0, -8, 106, 195.4], layers: BODY(U('00024818')), pinAreas: UPPER_NODES },
  // The trunk, closer; nerves have no texts yet and are left out.
  { file: 'anat_body_male_trunk.png', drawing: 'male', region: 'whole body', crop: [25, 20, 81, 100], layers: BODY(U('00024818')).filter((id) => id !== U('0001021')), pinAreas: { ...UPPER_NODES_TRUNK, [U('0001134')]: [0, 0, 1, 0.85] } },
  { file: 'anat_body_female.png', drawing: 'female', region: 'whole body', crop: [0, -8, 105.4, 194.7], layers: BODY(U('0002481')), pinAreas: UPPER_NODES },
  {
    file: 'anat_brain_medial.png', drawing: 'brain', region: 'brain', crop: [0, 58, 72, 124],
    // The cerebral cortex and the diencephalon are the ground of their parts here.
    backdrop: [U('0000956'), U('0001894')],
    layers: [
      U('0002360'), U('0000956'), U('0000451'), U('0003027'), U('0002285'), U('0001894'), U('0002421'),
      U('0001897'), U('0001898'), U('0001876'), U('0001882'), U('0001905'), U('0002148'), U('0001896'),
      U('0002037'),
    ],
  },
  {
    // The regions the medial view shows only as the ground of their parts.
    file: 'anat_brain_medial_regions.png', drawing: 'brain', region: 'brain', crop: [0, 58, 72, 124],
    layers: [U('0000956'), U('0002285'), U('0001894'), U('0001896'), U('0002037')],
  },
  {
    // The two gyri, on the lobes drawn as backdrop.
    file: 'anat_brain_gyri.png', drawing: 'brain', region: 'brain', crop: [76, 58, 143.5, 124],
    backdrop: [U('0001870'), U('0001872'), U('0002021'), U('0001871')],
    layers: [U('0001870'), U('0001872'), U('0002021'), U('0001871'), U('0002702'), U('0002771'), U('0002037')],
  },
  {
    file: 'anat_brain_lateral.png', drawing: 'brain', region: 'brain', crop: [76, 58, 143.5, 124],
    layers: [
      // The lobes, not the gyri inside them.
      U('0001870'), U('0001872'), U('0002021'), U('0001871'),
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
