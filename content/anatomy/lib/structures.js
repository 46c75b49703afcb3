'use strict';
// Every structure that may carry a pin: its id, the name shown for it and the
// organ system it is filed under. Ids are the drawings' ontology ids; the
// muscle map has none, so its structures get ids of our own ("VLM_...").
// Where a drawing spells an id or a title differently (the male drawing's
// bone id has an extra digit, the female one calls the bladder just
// "bladder") the drawing's id is mapped here to the one used everywhere.

const ID_ALIASES = {
  UBERON_00024818: 'UBERON_0002481',
};

const S = (id, title, system) => ({ id, title, system });

const LIST = [
  // nervous
  S('UBERON_0000955', 'brain', 'nervous'),
  S('UBERON_0002037', 'cerebellum', 'nervous'),
  S('UBERON_0002240', 'spinal cord', 'nervous'),
  S('UBERON_0001021', 'nerve', 'nervous'),
  S('UBERON_0000956', 'cerebral cortex', 'nervous'),
  S('UBERON_0000451', 'prefrontal cortex', 'nervous'),
  S('UBERON_0001870', 'frontal lobe', 'nervous'),
  S('UBERON_0001871', 'temporal lobe', 'nervous'),
  S('UBERON_0001872', 'parietal lobe', 'nervous'),
  S('UBERON_0002021', 'occipital lobe', 'nervous'),
  S('UBERON_0002702', 'middle frontal gyrus', 'nervous'),
  S('UBERON_0002771', 'middle temporal gyrus', 'nervous'),
  S('UBERON_0003027', 'cingulate cortex', 'nervous'),
  S('UBERON_0002285', 'telencephalic ventricle', 'nervous'),
  S('UBERON_0001894', 'diencephalon', 'nervous'),
  S('UBERON_0001897', 'thalamus', 'nervous'),
  S('UBERON_0001898', 'hypothalamus', 'nervous'),
  S('UBERON_0002421', 'hippocampus', 'nervous'),
  S('UBERON_0001876', 'amygdala', 'nervous'),
  S('UBERON_0001882', 'nucleus accumbens', 'nervous'),
  S('UBERON_0002148', 'locus ceruleus', 'nervous'),
  S('UBERON_0001896', 'medulla oblongata', 'nervous'),
  S('UBERON_0001891', 'midbrain', 'nervous'),
  S('UBERON_0000988', 'pons', 'nervous'),
  S('UBERON_0002336', 'corpus callosum', 'nervous'),
  S('UBERON_0002422', 'fourth ventricle', 'nervous'),
  S('UBERON_0002360', 'meninx', 'nervous'),
  S('UBERON_0001873', 'caudate nucleus', 'nervous'),
  S('UBERON_0001874', 'putamen', 'nervous'),
  S('UBERON_0001875', 'globus pallidus', 'nervous'),
  S('UBERON_0002038', 'substantia nigra', 'nervous'),
  S('UBERON_0000970', 'eye', 'nervous'),
  S('VLW_optic_chiasm', 'optic chiasm', 'nervous'),
  // the cranial nerves at the base of the brain (our own drawing; ids of our own)
  S('VLW_olfactory_bulb', 'olfactory bulb', 'nervous'),
  S('VLW_optic_nerve', 'optic nerve', 'nervous'),
  S('VLW_oculomotor_nerve', 'oculomotor nerve', 'nervous'),
  S('VLW_trochlear_nerve', 'trochlear nerve', 'nervous'),
  S('VLW_trigeminal_nerve', 'trigeminal nerve', 'nervous'),
  S('VLW_abducens_nerve', 'abducens nerve', 'nervous'),
  S('VLW_facial_nerve', 'facial nerve', 'nervous'),
  S('VLW_vestibulocochlear_nerve', 'vestibulocochlear nerve', 'nervous'),
  S('VLW_glossopharyngeal_nerve', 'glossopharyngeal nerve', 'nervous'),
  S('VLW_vagus_nerve', 'vagus nerve', 'nervous'),
  S('VLW_accessory_nerve', 'accessory nerve', 'nervous'),
  S('VLW_hypoglossal_nerve', 'hypoglossal nerve', 'nervous'),
  // the nerves of the limbs (our own drawing; ids of our own)
  S('VLN_musculocutaneous_nerve', 'musculocutaneous nerve', 'nervous'),
  S('VLN_median_nerve', 'median nerve', 'nervous'),
  S('VLN_ulnar_nerve', 'ulnar nerve', 'nervous'),
  S('VLN_radial_nerve', 'radial nerve', 'nervous'),
  S('VLN_femoral_nerve', 'femoral nerve', 'nervous'),
  S('VLN_saphenous_nerve', 'saphenous nerve', 'nervous'),
  S('VLN_sciatic_nerve', 'sciatic nerve', 'nervous'),
  S('VLN_tibial_nerve', 'tibial nerve', 'nervous'),
  S('VLN_common_fibular_nerve', 'common fibular nerve', 'nervous'),
  // endocrine
  S('UBERON_0000007', 'pituitary gland', 'endocrine'),
  S('UBERON_0001905', 'pineal gland', 'endocrine'),
  S('UBERON_0002046', 'thyroid gland', 'endocrine'),
  S('UBERON_0002369', 'adrenal gland', 'endocrine'),
  // respiratory
  S('UBERON_0000004', 'nose', 'respiratory'),
  S('UBERON_0001706', 'nasal septum', 'respiratory'),
  S('UBERON_0001728', 'nasal pharynx', 'respiratory'),
  S('UBERON_0000341', 'pharynx', 'respiratory'),
  S('UBERON_0001707', 'nasal cavity', 'respiratory'),
  S('UBERON_0001729', 'oropharynx', 'respiratory'),
  S('UBERON_0001051', 'laryngopharynx', 'respiratory'),
  S('UBERON_0001737', 'larynx', 'respiratory'),
  S('UBERON_0000388', 'epiglottis', 'respiratory'),
  S('VLS_vocal_fold', 'vocal fold', 'respiratory'),
  S('UBERON_0003126', 'trachea', 'respiratory'),
  S('UBERON_0002185', 'bronchus', 'respiratory'),
  S('UBERON_0002048', 'lung', 'respiratory'),
  S('UBERON_0000977', 'pleura', 'respiratory'),
  S('UBERON_0001103', 'diaphragm', 'respiratory'),
  // cardiovascular
  S('UBERON_0000948', 'heart', 'cardiovascular'),
  S('UBERON_0002078', 'right atrium', 'cardiovascular'),
  S('UBERON_0002079', 'left atrium', 'cardiovascular'),
  S('UBERON_0002080', 'right ventricle', 'cardiovascular'),
  S('UBERON_0002085', 'interatrial septum', 'cardiovascular'),
  S('UBERON_0002094', 'interventricular septum', 'cardiovascular'),
  S('UBERON_0001585', 'superior vena cava', 'cardiovascular'),
  S('UBERON_0002016', 'pulmonary vein', 'cardiovascular'),
  // the great vessels (our own drawing; ids of our own)
  S('VLV_brachiocephalic_trunk', 'brachiocephalic trunk', 'cardiovascular'),
  S('VLV_left_common_carotid_artery', 'left common carotid artery', 'cardiovascular'),
  S('VLV_left_subclavian_artery', 'left subclavian artery', 'cardiovascular'),
  S('VLV_inferior_vena_cava', 'inferior vena cava', 'cardiovascular'),
  S('VLV_coeliac_trunk', 'coeliac trunk', 'cardiovascular'),
  S('VLV_superior_mesenteric_artery', 'superior mesenteric artery', 'cardiovascular'),
  S('VLV_renal_artery', 'renal artery', 'cardiovascular'),
  S('VLV_renal_vein', 'renal vein', 'cardiovascular'),
  S('VLV_common_iliac_artery', 'common iliac artery', 'cardiovascular'),
  S('VLV_portal_vein', 'portal vein', 'cardiovascular'),
  // the arteries at the base of the brain (our own drawing; ids of our own)
  S('VLW_internal_carotid_artery', 'internal carotid artery', 'cardiovascular'),
  S('VLW_anterior_cerebral_artery', 'anterior cerebral artery', 'cardiovascular'),
  S('VLW_anterior_communicating_artery', 'anterior communicating artery', 'cardiovascular'),
  S('VLW_middle_cerebral_artery', 'middle cerebral artery', 'cardiovascular'),
  S('VLW_posterior_communicating_artery', 'posterior communicating artery', 'cardiovascular'),
  S('VLW_posterior_cerebral_artery', 'posterior cerebral artery', 'cardiovascular'),
  S('VLW_basilar_artery', 'basilar artery', 'cardiovascular'),
  S('VLW_vertebral_artery', 'vertebral artery', 'cardiovascular'),
  // the arteries of the limbs (our own drawing; ids of our own)
  S('VLV_axillary_artery', 'axillary artery', 'cardiovascular'),
  S('VLV_brachial_artery', 'brachial artery', 'cardiovascular'),
  S('VLV_radial_artery', 'radial artery', 'cardiovascular'),
  S('VLV_ulnar_artery', 'ulnar artery', 'cardiovascular'),
  S('VLV_superficial_palmar_arch', 'superficial palmar arch', 'cardiovascular'),
  S('VLV_femoral_artery', 'femoral artery', 'cardiovascular'),
  S('VLV_deep_femoral_artery', 'deep femoral artery', 'cardiovascular'),
  S('VLV_popliteal_artery', 'popliteal artery', 'cardiovascular'),
  S('VLV_anterior_tibial_artery', 'anterior tibial artery', 'cardiovascular'),
  S('VLV_posterior_tibial_artery', 'posterior tibial artery', 'cardiovascular'),
  S('VLV_dorsalis_pedis_artery', 'dorsalis pedis artery', 'cardiovascular'),
  S('UBERON_0002084', 'left ventricle', 'cardiovascular'),
  S('UBERON_0006618', 'atrial appendage', 'cardiovascular'),
  S('UBERON_0002135', 'mitral valve', 'cardiovascular'),
  S('UBERON_0002134', 'tricuspid valve', 'cardiovascular'),
  S('UBERON_0002146', 'pulmonary valve', 'cardiovascular'),
  S('UBERON_0002137', 'aortic valve', 'cardiovascular'),
  S('UBERON_0001621', 'coronary artery', 'cardiovascular'),
  S('UBERON_0000947', 'aorta', 'cardiovascular'),
  // the conduction system of the heart (our own drawing; ids of our own)
  S('VLH_sinoatrial_node', 'sinoatrial node', 'conduction'),
  S('VLH_atrioventricular_node', 'atrioventricular node', 'conduction'),
  S('VLH_bundle_of_his', 'bundle of His', 'conduction'),
  S('VLH_right_bundle_branch', 'right bundle branch', 'conduction'),
  S('VLH_left_bundle_branch', 'left bundle branch', 'conduction'),
  S('VLH_purkinje_fibres', 'Purkinje fibres', 'conduction'),
  // digestive
  S('UBERON_0000167', 'oral cavity', 'digestive'),
  S('UBERON_0001723', 'tongue', 'digestive'),
  S('UBERON_0003216', 'hard palate', 'digestive'),
  S('UBERON_0001733', 'soft palate', 'digestive'),
  S('UBERON_0001831', 'parotid gland', 'digestive'),
  S('UBERON_0001736', 'submandibular gland', 'digestive'),
  S('UBERON_0001043', 'oesophagus', 'digestive'),
  S('UBERON_0007650', 'gastro-oesophageal junction', 'digestive'),
  S('UBERON_0000945', 'stomach', 'digestive'),
  S('UBERON_0002114', 'duodenum', 'digestive'),
  S('UBERON_0002108', 'small intestine', 'digestive'),
  S('UBERON_0002116', 'ileum', 'digestive'),
  S('UBERON_0001153', 'caecum', 'digestive'),
  S('UBERON_0001154', 'appendix', 'digestive'),
  S('UBERON_0001155', 'colon', 'digestive'),
  S('UBERON_0001052', 'rectum', 'digestive'),
  S('UBERON_0002107', 'liver', 'digestive'),
  S('UBERON_0002110', 'gall bladder', 'digestive'),
  S('UBERON_0001264', 'pancreas', 'digestive'),
  // lymphatic
  S('UBERON_0002106', 'spleen', 'lymphatic'),
  S('UBERON_0002372', 'tonsil', 'lymphatic'),
  S('UBERON_0000029', 'lymph node', 'lymphatic'),
  // urinary
  S('UBERON_0002113', 'kidney', 'urinary'),
  S('UBERON_0001255', 'urinary bladder', 'urinary'),
  // reproductive
  S('UBERON_0002367', 'prostate gland', 'reproductive'),
  S('UBERON_0000989', 'penis', 'reproductive'),
  S('UBERON_0000473', 'testis', 'reproductive'),
  S('UBERON_0001301', 'epididymis', 'reproductive'),
  S('UBERON_0001000', 'vas deferens', 'reproductive'),
  S('UBERON_0000998', 'seminal vesicle', 'reproductive'),
  S('UBERON_0000995', 'uterus', 'reproductive'),
  S('UBERON_0001295', 'endometrium', 'reproductive'),
  S('UBERON_0000002', 'uterine cervix', 'reproductive'),
  S('UBERON_0000996', 'vagina', 'reproductive'),
  S('UBERON_0003889', 'fallopian tube', 'reproductive'),
  S('UBERON_0000992', 'ovary', 'reproductive'),
  S('UBERON_0000310', 'breast', 'reproductive'),
  // musculoskeletal
  S('UBERON_0002481', 'bone', 'musculoskeletal'),
  S('UBERON_0002371', 'bone marrow', 'musculoskeletal'),
  S('UBERON_0007844', 'cartilage', 'musculoskeletal'),
  S('UBERON_0001134', 'skeletal muscle', 'musculoskeletal'),
  // the skull (our own drawing; ids of our own)
  S('VLK_frontal_bone', 'frontal bone', 'musculoskeletal'),
  S('VLK_parietal_bone', 'parietal bone', 'musculoskeletal'),
  S('VLK_temporal_bone', 'temporal bone', 'musculoskeletal'),
  S('VLK_occipital_bone', 'occipital bone', 'musculoskeletal'),
  S('VLK_sphenoid_bone', 'sphenoid bone', 'musculoskeletal'),
  S('VLK_zygomatic_bone', 'zygomatic bone', 'musculoskeletal'),
  S('VLK_nasal_bone', 'nasal bone', 'musculoskeletal'),
  S('VLK_maxilla', 'maxilla', 'musculoskeletal'),
  S('VLK_mandible', 'mandible', 'musculoskeletal'),
  S('VLK_ethmoid_bone', 'ethmoid bone', 'musculoskeletal'),
  S('VLK_coronal_suture', 'coronal suture', 'musculoskeletal'),
  S('VLK_squamous_suture', 'squamous suture', 'musculoskeletal'),
  S('VLK_lambdoid_suture', 'lambdoid suture', 'musculoskeletal'),
  // the bones of the limbs (our own drawing; ids of our own)
  S('VLL_humerus', 'humerus', 'musculoskeletal'),
  S('VLL_radius', 'radius', 'musculoskeletal'),
  S('VLL_ulna', 'ulna', 'musculoskeletal'),
  S('VLL_carpals', 'carpal bones', 'musculoskeletal'),
  S('VLL_metacarpals', 'metacarpal bones', 'musculoskeletal'),
  S('VLL_hand_phalanges', 'phalanges of the hand', 'musculoskeletal'),
  S('VLL_hip_bone', 'hip bone', 'musculoskeletal'),
  S('VLL_femur', 'femur', 'musculoskeletal'),
  S('VLL_patella', 'patella', 'musculoskeletal'),
  S('VLL_tibia', 'tibia', 'musculoskeletal'),
  S('VLL_fibula', 'fibula', 'musculoskeletal'),
  S('VLL_tarsals', 'tarsal bones', 'musculoskeletal'),
  S('VLL_metatarsals', 'metatarsal bones', 'musculoskeletal'),
  S('VLL_foot_phalanges', 'phalanges of the foot', 'musculoskeletal'),
  // the whole skeleton (our own drawing; ids of our own)
  S('VLB_skull', 'skull', 'musculoskeletal'),
  S('VLB_clavicle', 'clavicle', 'musculoskeletal'),
  S('VLB_scapula', 'scapula', 'musculoskeletal'),
  S('VLB_sternum', 'sternum', 'musculoskeletal'),
  S('VLB_ribs', 'ribs', 'musculoskeletal'),
  S('VLB_cervical_vertebrae', 'cervical vertebrae', 'musculoskeletal'),
  S('VLB_thoracic_vertebrae', 'thoracic vertebrae', 'musculoskeletal'),
  S('VLB_lumbar_vertebrae', 'lumbar vertebrae', 'musculoskeletal'),
  S('VLB_sacrum', 'sacrum', 'musculoskeletal'),
  S('VLB_coccyx', 'coccyx', 'musculoskeletal'),
  // the bony pelvis (our own drawing; ids of our own)
  S('VLP_ilium', 'ilium', 'musculoskeletal'),
  S('VLP_ischium', 'ischium', 'musculoskeletal'),
  S('VLP_pubis', 'pubis', 'musculoskeletal'),
  S('VLP_acetabulum', 'acetabulum', 'musculoskeletal'),
  S('VLP_obturator_foramen', 'obturator foramen', 'musculoskeletal'),
  S('VLP_pubic_symphysis', 'pubic symphysis', 'musculoskeletal'),
  // the pelvis cut in the midline (our own drawings; ids of our own)
  S('VLP_urethra', 'urethra', 'urinary'),
  S('VLP_anal_canal', 'anal canal', 'digestive'),
  S('VLP_rectouterine_pouch', 'rectouterine pouch', 'digestive'),
  // integumentary
  S('UBERON_0001013', 'adipose tissue', 'integumentary'),
  S('UBERON_0000014', 'skin', 'integumentary'),
  // the muscles (the muscle map and our own drawings), filed by region: wrong answers come from the same kind
  S('VLM_pectoralis_major', 'pectoralis major', 'trunk_muscles'),
  S('VLM_rectus_abdominis', 'rectus abdominis', 'trunk_muscles'),
  S('VLM_external_oblique', 'external oblique', 'trunk_muscles'),
  S('VLM_deltoid', 'deltoid', 'upper_limb_muscles'),
  S('VLM_biceps_brachii', 'biceps brachii', 'upper_limb_muscles'),
  S('VLM_triceps_brachii', 'triceps brachii', 'upper_limb_muscles'),
  S('VLM_forearm_flexors', 'forearm flexors', 'upper_limb_muscles'),
  S('VLM_forearm_extensors', 'forearm extensors', 'upper_limb_muscles'),
  S('VLM_quadriceps_femoris', 'quadriceps femoris', 'lower_limb_muscles'),
  S('VLM_hip_adductors', 'hip adductors', 'lower_limb_muscles'),
  S('VLM_trapezius', 'trapezius', 'trunk_muscles'),
  S('VLM_latissimus_dorsi', 'latissimus dorsi', 'trunk_muscles'),
  S('VLM_erector_spinae', 'erector spinae', 'trunk_muscles'),
  S('VLM_gluteus_maximus', 'gluteus maximus', 'lower_limb_muscles'),
  S('VLM_hamstrings', 'hamstrings', 'lower_limb_muscles'),
  S('VLM_gastrocnemius', 'gastrocnemius', 'lower_limb_muscles'),
  S('VLM_soleus', 'soleus', 'lower_limb_muscles'),
  // the front of the leg (our own drawing)
  S('VLM_sartorius', 'sartorius', 'lower_limb_muscles'),
  S('VLM_tensor_fasciae_latae', 'tensor fasciae latae', 'lower_limb_muscles'),
  S('VLM_tibialis_anterior', 'tibialis anterior', 'lower_limb_muscles'),
  S('VLM_extensor_digitorum_longus', 'extensor digitorum longus', 'lower_limb_muscles'),
  S('VLM_fibularis_longus', 'fibularis longus', 'lower_limb_muscles'),
  // the arm and the back of the leg (our own drawing)
  S('VLM_brachialis', 'brachialis', 'upper_limb_muscles'),
  S('VLM_brachioradialis', 'brachioradialis', 'upper_limb_muscles'),
  S('VLM_thenar_muscles', 'thenar muscles', 'upper_limb_muscles'),
  S('VLM_hypothenar_muscles', 'hypothenar muscles', 'upper_limb_muscles'),
  S('VLM_gluteus_medius', 'gluteus medius', 'lower_limb_muscles'),
  S('VLM_biceps_femoris', 'biceps femoris', 'lower_limb_muscles'),
  S('VLM_semitendinosus', 'semitendinosus', 'lower_limb_muscles'),
  S('VLM_semimembranosus', 'semimembranosus', 'lower_limb_muscles'),
  S('VLM_achilles_tendon', 'Achilles tendon', 'lower_limb_muscles'),
];

// Part-of table: [part, whole]. A picture never carries a structure together with one of its parts
// (a pin on the part would have two right answers); the anatomy build and the pack check refuse it.
// The relation is transitive: the thalamus is part of the diencephalon and so of the brain.
const P = (part, whole) => [`UBERON_${part}`, `UBERON_${whole}`];
const PART_OF = [
  // heart: chambers, valves and the vessels on its surface; the left atrial appendage
  P('0006618', '0002079'),
  ...['0002078', '0002079', '0002080', '0002084', '0002085', '0002094', '0006618', '0002135', '0002134', '0002146', '0002137',
    '0001621'].map((id) => P(id, '0000948')),
  // the conduction system lies in the walls: asked in the ECG category, never beside them
  ['VLH_sinoatrial_node', 'UBERON_0002078'], ['VLH_atrioventricular_node', 'UBERON_0002085'],
  ...['VLH_bundle_of_his', 'VLH_right_bundle_branch', 'VLH_left_bundle_branch'].map((id) => [id, 'UBERON_0002094']),
  // brain
  ...['0002037', '0000956', '0001894', '0001896', '0002285', '0001870', '0001871', '0001872', '0002021',
    '0001873', '0001874', '0001875', '0002038', '0002148', '0001876', '0001882', '0002421'].map((id) => P(id, '0000955')),
  P('0002148', '0000988'), // the locus coeruleus lies in the pons
  ...['0001891', '0000988', '0002336', '0002422'].map((id) => P(id, '0000955')),
  P('0001897', '0001894'), P('0001898', '0001894'), P('0001905', '0001894'), // thalamus, hypothalamus, pineal: diencephalon
  P('0000451', '0000956'), P('0003027', '0000956'), // prefrontal and cingulate cortex: cerebral cortex
  ...['0001870', '0001871', '0001872', '0002021'].map((id) => P(id, '0000956')), // the lobes: cerebral cortex
  P('0000451', '0001870'), P('0002702', '0001870'), // prefrontal cortex, middle frontal gyrus: frontal lobe
  P('0002771', '0001871'), P('0002421', '0001871'), P('0001876', '0001871'), // temporal lobe
  // gut
  P('0002114', '0002108'), P('0002116', '0002108'), // duodenum, ileum: small intestine
  P('0001723', '0000167'), // tongue: oral cavity
  P('0001728', '0000341'), P('0001729', '0000341'), P('0001051', '0000341'), // the three levels of the pharynx
  P('0002372', '0001729'), // the palatine tonsil lies in the oropharynx
  P('0001706', '0001707'), // the nasal septum is the inner wall of the nasal cavity
  P('0000388', '0001737'), ['VLS_vocal_fold', 'UBERON_0001737'], // epiglottis, vocal fold: larynx
  // the bones of the skull and its sutures: the skull (asked on the whole skeleton)
  ...['frontal_bone', 'parietal_bone', 'temporal_bone', 'occipital_bone', 'sphenoid_bone', 'ethmoid_bone', 'zygomatic_bone',
    'nasal_bone', 'maxilla', 'mandible', 'coronal_suture', 'squamous_suture', 'lambdoid_suture'].map((b) => [`VLK_${b}`, 'VLB_skull']),
  // the named nerves: a nerve (the whole-body drawings' nerves, never asked beside them)
  ...['musculocutaneous', 'median', 'ulnar', 'radial', 'femoral', 'saphenous', 'sciatic', 'tibial', 'common_fibular']
    .map((n) => [`VLN_${n}_nerve`, 'UBERON_0001021']),
  ...['optic', 'oculomotor', 'trochlear', 'trigeminal', 'abducens', 'facial', 'vestibulocochlear', 'glossopharyngeal', 'vagus',
    'accessory', 'hypoglossal'].map((n) => [`VLW_${n}_nerve`, 'UBERON_0001021']),
  // the three parts of the hip bone, the socket they make and the opening they close round
  ...['ilium', 'ischium', 'pubis', 'acetabulum', 'obturator_foramen'].map((b) => [`VLP_${b}`, 'VLL_hip_bone']),
  // the three hamstrings
  ...['biceps_femoris', 'semitendinosus', 'semimembranosus'].map((m) => [`VLM_${m}`, 'VLM_hamstrings']),
  // others
  P('0002371', '0002481'), // bone marrow: bone
  P('0001295', '0000995'), P('0000002', '0000995'), // endometrium, cervix: uterus
];

const BY_ID = new Map(LIST.map((s) => [s.id, s]));
if (BY_ID.size !== LIST.length) throw new Error('duplicate structure id');
const titles = new Set();
for (const s of LIST) {
  if (titles.has(s.title)) throw new Error(`two structures are both called "${s.title}"`);
  titles.add(s.title);
}

function canonicalId(id) {
  return ID_ALIASES[id] || id;
}

function structure(id) {
  const s = BY_ID.get(canonicalId(id));
  if (!s) throw new Error(`no structure entry for ${id}`);
  return s;
}

for (const pair of PART_OF) for (const id of pair) if (!BY_ID.has(id)) throw new Error(`part-of table: no structure ${id}`);

module.exports = { LIST, PART_OF, structure, canonicalId };
