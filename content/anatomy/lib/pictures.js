'use strict';
// The regional pictures: which drawing, which part of it (crop in the
// drawing's own coordinates: x0, y0, x1, y1), and which shapes are coloured,
// in drawing order (later ones are painted over earlier ones). Every
// coloured shape is a pin candidate; the build drops those that end up too
// small or too hidden to point at.

const { SKULL_SHAPES } = require('./skull');
const { LIMB_SHAPES } = require('./limbs');
const { SKELETON_FRONT_SHAPES, SKELETON_BACK_SHAPES } = require('./skeleton');
const { SKULL_FRONT_SHAPES } = require('./skull_front');
const { WILLIS_SHAPES, CRANIAL_NERVES } = require('./willis');
const { PELVIS_BONE_SHAPES } = require('./pelvis_bones');
const { PELVIS_SAGITTAL_MALE, PELVIS_SAGITTAL_FEMALE } = require('./pelvis_sagittal');
const { THORAX_SECTION, ABDOMEN_SECTION } = require('./sections');
const { ARM_MUSCLES_FRONT, ARM_MUSCLES_BACK, LEG_MUSCLES_BACK } = require('./limb_muscles');
const { LEG_MUSCLES } = require('./leg_muscles');
const { UPPER_LIMB_NERVES, UPPER_LIMB_ARTERIES, LOWER_LIMB_NERVES, LOWER_LIMB_ARTERIES } = require('./limb_nerves');

const U = (n) => `UBERON_${n}`;

// The drawings put the cerebellum as a butterfly above the eyes with the
// pituitary inside it, so both are left out of these views (the brain
// pictures show them). The male drawing also starts the spinal cord at eye
// level, covers the larynx with the thyroid and puts the oesophagus on the
// patient's right; those are shown in the female view only. A front view
// cannot show the nasopharynx (the drawings put it on the outer nose): the
// airway is asked on the midline section. Within one category a whole and its
// part are never both asked (the wrong answers may come from anywhere in the
// category), so what lies in the cavities the section asks is not asked here:
// the oral cavity is only the grey ground of the mouth, and the nasal septum
// (a wall of the nasal cavity) and the tonsil (in the oropharynx) are left out.
const HEAD_NECK_MALE = [
  U('0000955'),
  U('0000970'), U('0000167'),
  U('0001831'), U('0001736'),
  U('0003126'),
];

const HEAD_NECK_FEMALE = [
  U('0000955'),
  U('0000970'), U('0000167'),
  U('0001831'), U('0001736'),
  U('0001043'), U('0003126'), U('0002046'),
];

// The midline section: the larynx is the grey ground of its epiglottis and vocal folds.
const SAGITTAL = [
  U('0001707'), U('0003216'), U('0001733'), U('0001728'), U('0001729'), U('0001051'), U('0001723'),
  U('0001737'), U('0000388'), 'VLS_vocal_fold', U('0003126'), U('0001043'),
];

// The heart is the ground of the thorax views: its chambers and valves are asked in the same
// category, and the heart as an organ in the whole-body one.
const THORAX = [
  U('0001103'), U('0000947'), U('0001043'), U('0002048'), U('0002185'), U('0003126'), U('0000948'),
];
// The male drawing runs the oesophagus on the patient's right of the trachea: it is asked on the
// female view and on the cross-section.
const THORAX_MALE = THORAX.filter((id) => id !== U('0001043'));
// The drawings' diaphragm is a block reaching far below the lungs: it is cut to the band under their
// bases that the domes make seen from the front (y in drawing units).
const DIAPHRAGM_BAND = (y) => ({ [U('0001103')]: { clip: [0, 0, 200, y] } });

// The left atrial appendage is part of the left atrium, which is asked here: it is not coloured.
// The drawings' pulmonary valve is a sliver beside the left atrium: left out. The coronary artery is
// pinned on its branches over the ventricles, not at its origin beside the left atrium.
const HEART = [
  U('0000947'), U('0000948'), U('0002079'), U('0002084'), U('0001621'),
  U('0002135'), U('0002134'),
];
const CORONARY_LOW = { [U('0001621')]: [0, 0.6, 1, 1] };

// The duodenum is shown with the kidneys, where the small intestine is not;
// so is the aorta, which shows here only above the renal arteries. The small
// intestine is the grey ground here: its duodenum is asked in the same category.
const ABDOMEN = [
  U('0001155'), U('0002108'), U('0002106'), U('0000945'),
  U('0007650'), U('0001264'), U('0002107'), U('0002110'),
];

// Kidneys and what lies about them, with the gut left out so that they show.
const URINARY = [
  U('0000947'), U('0002113'), U('0002369'), U('0002106'), U('0001264'), U('0002114'), U('0001255'),
];

// The drawing's prostate is a disc over the bladder: the bladder is painted over it, so that what shows
// of it is the part below the bladder's neck, where it lies.
const PELVIS_MALE = [
  U('0001155'), U('0002116'), U('0001153'), U('0001154'), U('0001000'), U('0002367'),
  U('0001255'), U('0000989'), U('0000473'), U('0001301'),
];

// The uterus is asked, so its lining and cervix are not (one category never
// asks a whole and its part).
const PELVIS_FEMALE = [
  U('0001155'), U('0002116'), U('0001153'), U('0001154'), U('0001052'), U('0001255'),
  U('0000995'), U('0003889'), U('0000992'), U('0000996'),
];

const PELVIS_FEMALE_CLOSE = PELVIS_FEMALE;
// The female drawing's bladder rises far above the uterus: it is cut below the fundus, which lies over it,
// and pinned beside the uterus, clear of the space between its walls (x in drawing units).
const BLADDER_BELOW_UTERUS = { [U('0001255')]: { clip: [0, 88.6, 200, 200] } };
const bladderBesideUterus = ([x0, , x1]) => ({ [U('0001255')]: [(46 - x0) / (x1 - x0), 0, (49 - x0) / (x1 - x0), 1] });

// The drawings' nerve is a thin line over the whole body; the category asks the nerves of the limbs by
// name, so it is left out (a pin on it would have a named nerve for a second right answer).
// Bone marrow is drawn as a whole femur, the same as bone: left out. So is adipose tissue, drawn
// as slivers and hip masses, and bone itself: the category asks the bones by name on the limbs
// (a pin on the tibia would have "Bone" for a second right answer).
const BODY = () => [
  U('0000029'), U('0001134'), U('0007844'),
  U('0000955'), U('0002048'), U('0000948'), U('0002107'), U('0000945'), U('0002108'), U('0001155'),
  U('0001255'),
];

const TRACHEA_RINGS = [0, 0.9, 1, 1];
// Ulcerative colitis spreads from the rectum: the colon is pinned on its descending part.
const ABDOMEN_AREAS = { [U('0001155')]: [0.72, 0.6, 1, 1] };
// The drawings' lymph nodes include a wedge in mid-abdomen and a node at the elbow that half leaves
// the arm: the pin goes to the axillary node on the patient's left.
const UPPER_NODES = { [U('0000029')]: [0.6, 0.2, 0.72, 0.3] };
const UPPER_NODES_TRUNK = { [U('0000029')]: [0.7, 0.22, 0.9, 0.38] };
// The aorta below the renal arteries, where an abdominal aneurysm sits.
// The drawings run the aorta down to the pelvis without dividing it: it is cut at the level of the
// fourth lumbar vertebra (y in drawing units) and the two common iliac arteries are drawn on.
function aortaBifurcation(y, left, right) {
  const c = (left + right) / 2;
  const f = (v) => v.toFixed(2);
  return {
    clip: [0, 0, 200, y],
    under: [`M${f(left)} ${f(y - 0.8)}L${f(left - 0.05)} ${f(y)}C${f(left - 0.4)} ${f(y + 1.6)} ${f(c - 2.3)} ${f(y + 3)} `
      + `${f(c - 2.9)} ${f(y + 4.4)}L${f(c - 1.75)} ${f(y + 4.75)}C${f(c - 1.3)} ${f(y + 3.5)} ${f(c - 0.45)} ${f(y + 2.3)} `
      + `${f(c)} ${f(y + 1.5)}C${f(c + 0.45)} ${f(y + 2.3)} ${f(c + 1.3)} ${f(y + 3.5)} ${f(c + 1.75)} ${f(y + 4.75)}`
      + `L${f(c + 2.9)} ${f(y + 4.4)}C${f(c + 2.3)} ${f(y + 3)} ${f(right + 0.4)} ${f(y + 1.6)} ${f(right + 0.05)} ${f(y)}`
      + `L${f(right)} ${f(y - 0.8)}Z`],
  };
}
const AORTA_MALE = { [U('0000947')]: aortaBifurcation(76.2, 49.55, 51.43) };
const AORTA_FEMALE = { [U('0000947')]: aortaBifurcation(77, 51.17, 53.31) };

// The medial views of the brain drawing show a lateral ventricle where a midline cut shows the
// corpus callosum (asked on our own midline section), and the locus coeruleus lies in the pons
// (asked there): both are left out.
const BRAIN_MEDIAL = [
  U('0002360'), U('0000956'), U('0003027'), U('0001894'),
  U('0001897'), U('0001898'), U('0001882'), U('0001905'), U('0001896'),
  U('0002037'),
];
// Our own midline section (lib/brain_midline.js), the hemisphere's medial surface as ground.
const BRAIN_MIDLINE = [
  U('0000956'), U('0002336'), U('0001897'), U('0001898'), U('0000007'), U('0001905'), U('0001891'),
  U('0000988'), U('0001896'), U('0002422'), U('0002037'),
];

// Our own four-chamber section (lib/heart.js): the chambers, septa and valves on the myocardium, with
// the superior vena cava, the pulmonary veins and the descending aorta; and the same cut with its
// conduction system, the cavities left white and the valves grey.
const HEART_SECTION = [
  U('0000948'), U('0001585'), U('0000947'), U('0002016'), U('0002078'), U('0002079'), U('0002080'), U('0002084'),
  U('0002085'), U('0002094'), U('0002134'), U('0002135'),
];
const HEART_CONDUCTION = [
  U('0000948'), U('0001585'), U('0002134'), U('0002135'),
  'VLH_sinoatrial_node', 'VLH_atrioventricular_node', 'VLH_bundle_of_his', 'VLH_right_bundle_branch',
  'VLH_left_bundle_branch', 'VLH_purkinje_fibres',
];
// The bundle branches are pinned low in the septum, clear of the bundle of His where they start.
const BRANCHES_LOW = { VLH_right_bundle_branch: [0, 0.55, 1, 1], VLH_left_bundle_branch: [0, 0.55, 1, 1] };

// The whole skeleton: the small bones of the neck, the hands and the feet are drawn grey (they are
// asked on the closer views and on the limbs), and the long bones are pinned on their shafts, apart
// from their neighbours (fractions of the picture, which is 100 by 212 drawing units).
const SKELETON_SMALL = ['VLB_cervical_vertebrae', 'VLL_carpals', 'VLL_metacarpals', 'VLL_hand_phalanges', 'VLL_metatarsals',
  'VLL_foot_phalanges'];
const SKELETON_AREAS = {
  VLB_scapula: [0.28, 0.19, 0.37, 0.27], VLB_clavicle: [0.36, 0.17, 0.47, 0.21], VLB_ribs: [0.3, 0.28, 0.41, 0.37],
  VLL_humerus: [0, 0.28, 0.3, 0.33], VLL_ulna: [0, 0.36, 0.3, 0.4], VLL_radius: [0, 0.44, 0.3, 0.48],
  VLL_hip_bone: [0.28, 0.43, 0.46, 0.5], VLL_femur: [0, 0.6, 0.5, 0.7], VLL_tibia: [0, 0.78, 0.5, 0.82], VLL_fibula: [0, 0.86, 0.5, 0.9],
};
// At the base of the brain the vertebral arteries are pinned below their junction, the basilar artery
// above it, the posterior cerebral artery out on its curve and the posterior communicating artery
// half way back from the carotid.
const WILLIS_AREAS = {
  VLW_vertebral_artery: [0, 0.72, 1, 0.9], VLW_basilar_artery: [0, 0.48, 1, 0.62], VLW_posterior_cerebral_artery: [0, 0, 0.32, 1],
  VLW_posterior_communicating_artery: [0, 0.395, 1, 0.43],
};

// The limbs' nerves and arteries are pinned where each is known best: the median nerve at the elbow's
// middle, the ulnar nerve on the forearm's medial side, the radial nerve where it comes out lateral to
// the humerus; the femoral nerve below the inguinal ligament, the saphenous nerve on the medial side of
// the leg, the sciatic nerve in the back of the thigh; the femoral artery in the femoral triangle, the
// radial artery at the wrist (fractions of each picture).
const LIMB_NERVE_AREAS = {
  VLN_musculocutaneous_nerve: [0, 0.2, 1, 0.35], VLN_median_nerve: [0, 0.4, 1, 0.5], VLN_ulnar_nerve: [0, 0.6, 1, 0.7],
  VLN_radial_nerve: [0, 0.4, 0.4, 0.6],
  VLN_femoral_nerve: [0, 0.03, 0.4, 0.12], VLN_saphenous_nerve: [0, 0.55, 0.5, 0.75], VLN_common_fibular_nerve: [0.5, 0, 1, 1],
  VLN_sciatic_nerve: [0, 0.15, 1, 0.3], VLN_tibial_nerve: [0, 0.55, 1, 0.7],
};
const LIMB_ARTERY_AREAS = {
  VLV_axillary_artery: [0, 0, 1, 0.09], VLV_brachial_artery: [0, 0.25, 1, 0.4], VLV_radial_artery: [0, 0.72, 1, 0.84],
  VLV_ulnar_artery: [0, 0.55, 1, 0.68],
  VLV_femoral_artery: [0, 0.08, 0.5, 0.18], VLV_deep_femoral_artery: [0, 0.2, 0.5, 0.3], VLV_anterior_tibial_artery: [0, 0.6, 0.5, 0.75],
  VLV_popliteal_artery: [0.5, 0.38, 1, 0.48], VLV_posterior_tibial_artery: [0.5, 0.6, 1, 0.75],
};

// The cranial nerves are paired: each is pinned on one side, the odd ones on the patient's right (the
// viewer's left), the even ones on the left, so that neighbours stand apart; the accessory nerve on its
// root below the jugular foramen.
const LEFT_HALF = [0, 0, 0.5, 1], RIGHT_HALF = [0.5, 0, 1, 1];
const CRANIAL_NERVE_AREAS = Object.fromEntries(CRANIAL_NERVES.map((id, i) => [id, i % 2 === 0 ? LEFT_HALF : RIGHT_HALF]));
CRANIAL_NERVE_AREAS.VLW_accessory_nerve = [0, 0.85, 0.5, 1];
const BRAINSTEM = [U('0002037'), U('0000988'), U('0001896')];

// Drawing units of the back of the leg, as fractions of each picture's crop: the soleus between the
// gastrocnemius and the tendon, the semimembranosus below the semitendinosus.
const LEG_BACK_Y = { VLM_soleus: [172, 188], VLM_semitendinosus: [60, 96], VLM_semimembranosus: [100, 122] };
const legBackAreas = ([, y0, , y1]) => Object.fromEntries(Object.entries(LEG_BACK_Y)
  .map(([id, [a, b]]) => [id, [0, Math.max(0, (a - y0) / (y1 - y0)), 1, Math.min(1, (b - y0) / (y1 - y0))]]));
const LIMB_UPPER = new Set(['VLL_humerus', 'VLL_radius', 'VLL_ulna', 'VLL_carpals', 'VLL_metacarpals',
  'VLL_hand_phalanges']);

const PICTURES = [
  { file: 'anat_head_neck_male.png', drawing: 'male', region: 'head and neck', crop: [43, 0, 63, 36], layers: HEAD_NECK_MALE, backdrop: [U('0000167')], pinAreas: { [U('0003126')]: TRACHEA_RINGS } },
  { file: 'anat_head_neck_female.png', drawing: 'female', region: 'head and neck', crop: [42.5, 0, 62.5, 36], layers: HEAD_NECK_FEMALE, backdrop: [U('0000167')], pinAreas: { [U('0003126')]: TRACHEA_RINGS } },
  // Our own midline section (lib/sagittal.js), and closer views: the face and the neck.
  { file: 'anat_head_neck_sagittal.png', drawing: 'sagittal', region: 'head and neck', crop: [0, 22, 92, 122], layers: SAGITTAL, backdrop: [U('0001737')] },
  { file: 'anat_pharynx_sagittal.png', drawing: 'sagittal', region: 'head and neck', crop: [30, 28, 76, 122], layers: SAGITTAL, backdrop: [U('0001737')] },
  // Our own skull from the side (lib/skull.js): its bones and sutures.
  { file: 'anat_skull_lateral.png', drawing: 'skull', region: 'head and neck', crop: [4, 0, 118, 100], layers: SKULL_SHAPES },
  // Our own skull from the front (lib/skull_front.js).
  { file: 'anat_skull_front.png', drawing: 'skull_front', region: 'head and neck', crop: [6, -1, 114, 135], layers: SKULL_FRONT_SHAPES },
  { file: 'anat_face_female.png', drawing: 'female', region: 'head and neck', crop: [44, 9, 61, 24], layers: [U('0000970'), U('0000167'), U('0001831'), U('0001736')], backdrop: [U('0000167')] },
  { file: 'anat_neck_female.png', drawing: 'female', region: 'head and neck', crop: [44, 17, 61, 36], layers: [U('0001736'), U('0001043'), U('0003126'), U('0002046')], pinAreas: { [U('0003126')]: [0, 0.78, 1, 1] } },
  { file: 'anat_neck_male.png', drawing: 'male', region: 'head and neck', crop: [44.5, 17, 61.5, 36], layers: [U('0001736'), U('0003126'), U('0002046')], pinAreas: { [U('0003126')]: [0, 0.78, 1, 1] } },
  // The bronchus is pinned on the left main bronchus, clear of the carina (where the trachea ends).
  { file: 'anat_thorax_male.png', drawing: 'male', region: 'thorax', crop: [36, 26, 70, 66], layers: THORAX_MALE, backdrop: [U('0000948')],
    shapeEdits: DIAPHRAGM_BAND(58.9), pinAreas: { [U('0003126')]: [0, 0.2, 1, 1], [U('0002185')]: [0.545, 0.3, 0.75, 0.5] } },
  { file: 'anat_thorax_female.png', drawing: 'female', region: 'thorax', crop: [36, 24, 69, 63], layers: THORAX, backdrop: [U('0000948')],
    shapeEdits: DIAPHRAGM_BAND(60.2), pinAreas: { [U('0003126')]: [0, 0.2, 1, 1], [U('0002185')]: [0.545, 0.3, 0.75, 0.6] } },
  { file: 'anat_heart_male.png', drawing: 'male', region: 'heart', crop: [46.5, 38.5, 59.5, 53.5], layers: HEART, backdrop: [U('0000948')], pinAreas: CORONARY_LOW },
  { file: 'anat_heart_female.png', drawing: 'female', region: 'heart', crop: [47, 39.5, 59, 53.5], layers: HEART, backdrop: [U('0000948')], pinAreas: CORONARY_LOW },
  { file: 'anat_heart_section.png', drawing: 'heart', region: 'heart', crop: [12, 4, 100, 106], layers: HEART_SECTION, backdrop: [U('0000948')] },
  // The chambers, septa and valves closer.
  { file: 'anat_heart_section_close.png', drawing: 'heart', region: 'heart', crop: [20, 30, 90, 98], layers: HEART_SECTION,
    backdrop: [U('0000948'), U('0002016')] },
  // Our own view of the four valves from above (lib/valves.js).
  { file: 'anat_heart_valves.png', drawing: 'valves', region: 'heart', crop: [4, 2, 98, 92], layers: [U('0002146'), U('0002137'), U('0002135'), U('0002134')] },
  { file: 'anat_heart_conduction.png', drawing: 'heart', region: 'conduction', crop: [12, 22, 96, 106], layers: HEART_CONDUCTION,
    backdrop: [U('0000948'), U('0001585'), U('0002134'), U('0002135')], pinAreas: BRANCHES_LOW },
  // Our own great vessels of the trunk (lib/vessels.js): the arch and its branches, and below the
  // diaphragm the aorta's branches, the inferior vena cava, the renal and portal veins.
  { file: 'anat_aortic_arch.png', drawing: 'vessels', region: 'thorax', crop: [24, -8, 84, 90],
    layers: [U('0001585'), U('0000947'), 'VLV_brachiocephalic_trunk', 'VLV_left_common_carotid_artery', 'VLV_left_subclavian_artery'] },
  // Our own cross-section of the thorax at the eighth thoracic vertebra, seen from below (lib/sections.js):
  // the heart is the ground of its four chambers; and the middle of it, closer.
  { file: 'anat_thorax_section.png', drawing: 'thorax_section', region: 'thorax', crop: [2, 6, 118, 86], layers: THORAX_SECTION,
    backdrop: [U('0000948')] },
  { file: 'anat_thorax_section_close.png', drawing: 'thorax_section', region: 'thorax', crop: [26, 6, 94, 82], layers: THORAX_SECTION,
    backdrop: [U('0000948'), 'VLB_ribs'] },
  { file: 'anat_abdominal_vessels.png', drawing: 'vessels', region: 'abdomen', crop: [8, 82, 92, 194],
    layers: ['VLV_renal_artery', 'VLV_inferior_vena_cava', U('0000947'), 'VLV_common_iliac_artery', 'VLV_coeliac_trunk', 'VLV_renal_vein',
      'VLV_superior_mesenteric_artery', 'VLV_portal_vein'] },
  // The vessels about the renal arteries, closer.
  { file: 'anat_renal_vessels.png', drawing: 'vessels', region: 'abdomen', crop: [8, 82, 88, 132],
    layers: ['VLV_renal_artery', 'VLV_inferior_vena_cava', U('0000947'), 'VLV_coeliac_trunk', 'VLV_renal_vein',
      'VLV_superior_mesenteric_artery', 'VLV_portal_vein'] },
  { file: 'anat_abdomen_male.png', drawing: 'male', region: 'abdomen', crop: [37, 52, 69, 88], layers: ABDOMEN, backdrop: [U('0002108')], pinAreas: ABDOMEN_AREAS },
  { file: 'anat_abdomen_female.png', drawing: 'female', region: 'abdomen', crop: [37, 52, 67, 88], layers: ABDOMEN, backdrop: [U('0002108')], pinAreas: ABDOMEN_AREAS },
  { file: 'anat_kidneys_male.png', drawing: 'male', region: 'retroperitoneum', crop: [38, 50, 68, 96], layers: URINARY, shapeEdits: AORTA_MALE, pinAreas: { [U('0000947')]: [0, 0.4, 1, 0.55] } },
  { file: 'anat_kidneys_female.png', drawing: 'female', region: 'retroperitoneum', crop: [37, 53, 67, 95], layers: URINARY, shapeEdits: AORTA_FEMALE, pinAreas: { [U('0000947')]: [0, 0.38, 1, 0.55] } },
  // Our own cross-section of the abdomen at the first lumbar vertebra, seen from below (lib/sections.js).
  { file: 'anat_abdomen_section.png', drawing: 'abdomen_section', region: 'abdomen', crop: [2, 4, 118, 84], layers: ABDOMEN_SECTION },
  // Each half of the same cut, closer: the patient's right with the liver, and the left with the stomach; what
  // the edge cuts is grey.
  { file: 'anat_abdomen_section_right.png', drawing: 'abdomen_section', region: 'abdomen', crop: [4, 6, 70, 78], layers: ABDOMEN_SECTION,
    backdrop: [U('0000945')] },
  { file: 'anat_abdomen_section_left.png', drawing: 'abdomen_section', region: 'abdomen', crop: [50, 6, 116, 78], layers: ABDOMEN_SECTION,
    backdrop: [U('0002107'), 'VLV_inferior_vena_cava'] },
  { file: 'anat_pelvis_male.png', drawing: 'male', region: 'pelvis', crop: [38, 78, 66, 106], layers: PELVIS_MALE },
  { file: 'anat_pelvis_female.png', drawing: 'female', region: 'pelvis', crop: [39.5, 77, 64.5, 100], layers: PELVIS_FEMALE,
    shapeEdits: BLADDER_BELOW_UTERUS, pinAreas: bladderBesideUterus([39.5, 77, 64.5, 100]) },
  // Closer views of the pelvis, where the small organs are easier to point at.
  // The male close view cuts the caecum to a corner: it is asked in the wide view only.
  { file: 'anat_pelvis_male_close.png', drawing: 'male', region: 'pelvis', crop: [42, 84, 62, 104], layers: PELVIS_MALE.filter((id) => id !== U('0001153')) },
  { file: 'anat_pelvis_female_close.png', drawing: 'female', region: 'pelvis', crop: [42, 82, 62, 98], layers: PELVIS_FEMALE_CLOSE,
    shapeEdits: BLADDER_BELOW_UTERUS, pinAreas: bladderBesideUterus([42, 82, 62, 98]) },
  // Our own bony pelvis from the front (lib/pelvis_bones.js): the three parts of each hip bone, the
  // sacrum and the coccyx.
  { file: 'anat_bony_pelvis.png', drawing: 'pelvis_bones', region: 'pelvis', crop: [4, 0, 96, 80], layers: PELVIS_BONE_SHAPES },
  // Our own male and female pelvis cut in the midline (lib/pelvis_sagittal.js). The male urethra is
  // pinned between the prostate and the penis, where it is nothing else's part.
  { file: 'anat_pelvis_male_sagittal.png', drawing: 'pelvis_sagittal_male', region: 'pelvis', crop: [0, -4, 100, 100],
    layers: PELVIS_SAGITTAL_MALE, pinAreas: { VLP_urethra: [0.3, 0.66, 0.4, 0.76] } },
  { file: 'anat_pelvis_female_sagittal.png', drawing: 'pelvis_sagittal_female', region: 'pelvis', crop: [6, -4, 100, 84],
    layers: PELVIS_SAGITTAL_FEMALE },
  // Our own bones of the right limbs (lib/limbs.js), the arm and the leg.
  { file: 'anat_upper_limb_bones.png', drawing: 'limbs', region: 'whole body', crop: [-3, 2, 44, 216], layers: LIMB_SHAPES.filter((id) => LIMB_UPPER.has(id)) },
  { file: 'anat_lower_limb_bones.png', drawing: 'limbs', region: 'whole body', crop: [57, -2, 106, 256], layers: LIMB_SHAPES.filter((id) => !LIMB_UPPER.has(id)) },
  // Our own nerves and arteries of the right limbs (lib/limb_nerves.js) on their bones, each kind on a
  // picture of its own; the leg from the front and from behind.
  { file: 'anat_upper_limb_nerves.png', drawing: 'limb_nerves', region: 'whole body', crop: [-3, 4, 44, 180], layers: UPPER_LIMB_NERVES,
    pinAreas: LIMB_NERVE_AREAS },
  { file: 'anat_upper_limb_arteries.png', drawing: 'limb_nerves', region: 'whole body', crop: [-3, 4, 44, 180], layers: UPPER_LIMB_ARTERIES,
    pinAreas: LIMB_ARTERY_AREAS },
  { file: 'anat_lower_limb_nerves.png', drawing: 'limb_nerves', region: 'whole body', crop: [57, 28, 165, 240], layers: LOWER_LIMB_NERVES,
    pinAreas: LIMB_NERVE_AREAS },
  { file: 'anat_lower_limb_arteries.png', drawing: 'limb_nerves', region: 'whole body', crop: [57, 28, 165, 240], layers: LOWER_LIMB_ARTERIES,
    pinAreas: LIMB_ARTERY_AREAS },
  // Our own whole skeleton (lib/skeleton.js) from the front and from behind, and the trunk of each closer.
  { file: 'anat_skeleton_front.png', drawing: 'skeleton_front', region: 'whole body', crop: [0, -2, 100, 210], layers: SKELETON_FRONT_SHAPES,
    backdrop: SKELETON_SMALL, pinAreas: SKELETON_AREAS },
  { file: 'anat_skeleton_back.png', drawing: 'skeleton_back', region: 'whole body', crop: [0, -2, 100, 210], layers: SKELETON_BACK_SHAPES,
    backdrop: SKELETON_SMALL.filter((id) => SKELETON_BACK_SHAPES.includes(id)), pinAreas: SKELETON_AREAS },
  { file: 'anat_skeleton_front_trunk.png', drawing: 'skeleton_front', region: 'whole body', crop: [12, 24, 88, 126], layers: SKELETON_FRONT_SHAPES },
  { file: 'anat_skeleton_back_trunk.png', drawing: 'skeleton_back', region: 'whole body', crop: [14, 24, 86, 126], layers: SKELETON_BACK_SHAPES },
  // The body pictures start above the head, so that a pin on the brain stays on the picture.
  { file: 'anat_body_male.png', drawing: 'male', region: 'whole body', crop: [0, -8, 106, 195.4], layers: BODY(), pinAreas: UPPER_NODES },
  // The trunk, closer.
  { file: 'anat_body_male_trunk.png', drawing: 'male', region: 'whole body', crop: [25, 20, 81, 100], layers: BODY(), pinAreas: { ...UPPER_NODES_TRUNK, [U('0001134')]: [0, 0, 1, 0.85] } },
  { file: 'anat_body_female.png', drawing: 'female', region: 'whole body', crop: [0, -8, 105.4, 194.7], layers: BODY(), pinAreas: UPPER_NODES },
  // The brain category asks the four lobes, so nothing that lies in one of them is asked beside
  // them (prefrontal cortex, gyri, amygdala, hippocampus), nor the cortex or the diencephalon,
  // whose parts are asked. The drawing's hippocampus is also where the fornix is on a midline cut.
  {
    // The meninges are an 8-pixel line at this size: they are asked on the closer view.
    file: 'anat_brain_medial.png', drawing: 'brain', region: 'brain', crop: [0, 58, 72, 124],
    backdrop: [U('0000956'), U('0001894')],
    layers: BRAIN_MEDIAL.filter((id) => id !== U('0002360')),
  },
  // The middle of the medial view, closer: the diencephalon, the brainstem and the cerebellum.
  {
    file: 'anat_brain_medial_close.png', drawing: 'brain', region: 'brain', crop: [14, 82, 58, 122],
    backdrop: [U('0000956'), U('0001894')],
    layers: BRAIN_MEDIAL,
  },
  { file: 'anat_brain_midline.png', drawing: 'brain_midline', region: 'brain', crop: [6, 2, 116, 100], layers: BRAIN_MIDLINE, backdrop: [U('0000956')] },
  // Its middle closer: the diencephalon, the pituitary, the brainstem and the fourth ventricle.
  { file: 'anat_brain_midline_close.png', drawing: 'brain_midline', region: 'brain', crop: [38, 34, 104, 98], layers: BRAIN_MIDLINE,
    backdrop: [U('0000956')] },
  // Our own base of the brain with the arterial circle (lib/willis.js).
  { file: 'anat_brain_base.png', drawing: 'willis', region: 'brain', crop: [4, 0, 96, 126], layers: WILLIS_SHAPES, pinAreas: WILLIS_AREAS },
  // The arterial circle closer.
  { file: 'anat_arterial_circle.png', drawing: 'willis', region: 'brain', crop: [20, 18, 80, 70], layers: WILLIS_SHAPES },
  // The same view with the cranial nerves (and the optic chiasm) on the grey brainstem and cerebellum.
  { file: 'anat_cranial_nerves.png', drawing: 'willis', region: 'brain', crop: [14, 2, 86, 124],
    layers: [...BRAINSTEM, 'VLW_optic_chiasm', ...CRANIAL_NERVES], backdrop: BRAINSTEM, pinAreas: CRANIAL_NERVE_AREAS },
  // The nerves of the brainstem closer.
  { file: 'anat_cranial_nerves_close.png', drawing: 'willis', region: 'brain', crop: [20, 34, 80, 114],
    layers: [...BRAINSTEM, 'VLW_optic_chiasm', ...CRANIAL_NERVES], backdrop: BRAINSTEM, pinAreas: CRANIAL_NERVE_AREAS },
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
  // The map's soleus runs down to the heel: it is pinned at its top, beside the gastrocnemius.
  { file: 'anat_muscles_back.png', drawing: 'muscles_back', region: 'muscles', crop: [0, 0, 100, 221], layers: null, pinAreas: { VLM_soleus: [0, 0.885, 1, 0.93] } },
  // Our own muscles of the front of the right leg (lib/leg_muscles.js), on its bones: the three
  // muscles of the front of the leg are pinned at different heights, so that their pins stand apart.
  { file: 'anat_leg_muscles_front.png', drawing: 'leg_muscles', region: 'muscles', crop: [57, 10, 106, 215], layers: LEG_MUSCLES,
    pinAreas: { VLM_fibularis_longus: [0, 0.63, 1, 0.71], VLM_tibialis_anterior: [0, 0.68, 1, 0.77],
      VLM_extensor_digitorum_longus: [0, 0.78, 1, 0.87], VLM_sartorius: [0, 0.25, 1, 0.4] } },
  // The upper and lower halves of the muscle maps, closer (the map's front of the leg has only two
  // muscles, asked on the drawing above).
  { file: 'anat_muscles_front_upper.png', drawing: 'muscles_front', region: 'muscles', crop: [0, 20, 100, 110], layers: null },
  { file: 'anat_muscles_back_upper.png', drawing: 'muscles_back', region: 'muscles', crop: [0, 20, 100, 120], layers: null },
  { file: 'anat_muscles_back_lower.png', drawing: 'muscles_back', region: 'muscles', crop: [10, 105, 90, 221], layers: null, pinAreas: { VLM_soleus: [0, 0.78, 1, 0.87] } },
  // Our own muscles of the right arm from the front and from behind, and of the back of the right leg
  // (lib/limb_muscles.js), each whole and closer. The soleus is pinned beside the gastrocnemius, above
  // the Achilles tendon it ends in; the two medial hamstrings at different heights.
  { file: 'anat_arm_muscles_front.png', drawing: 'limb_muscles', region: 'muscles', crop: [-3, 2, 44, 192], layers: ARM_MUSCLES_FRONT },
  { file: 'anat_arm_muscles_front_upper.png', drawing: 'limb_muscles', region: 'muscles', crop: [-3, 2, 44, 122], layers: ARM_MUSCLES_FRONT },
  { file: 'anat_forearm_muscles_front.png', drawing: 'limb_muscles', region: 'muscles', crop: [-3, 60, 44, 190], layers: ARM_MUSCLES_FRONT },
  { file: 'anat_arm_muscles_back.png', drawing: 'limb_muscles', region: 'muscles', crop: [48, 2, 95, 192], layers: ARM_MUSCLES_BACK },
  { file: 'anat_leg_muscles_back.png', drawing: 'limb_muscles', region: 'muscles', crop: [110, -2, 166, 214], layers: LEG_MUSCLES_BACK,
    pinAreas: legBackAreas([110, -2, 166, 214]) },
  { file: 'anat_thigh_muscles_back.png', drawing: 'limb_muscles', region: 'muscles', crop: [110, -2, 166, 130], layers: LEG_MUSCLES_BACK,
    pinAreas: legBackAreas([110, -2, 166, 130]) },
  { file: 'anat_calf_muscles_back.png', drawing: 'limb_muscles', region: 'muscles', crop: [110, 96, 166, 214], layers: LEG_MUSCLES_BACK,
    backdrop: ['VLM_semitendinosus'], pinAreas: legBackAreas([110, 96, 166, 214]) },
];

module.exports = { PICTURES };
