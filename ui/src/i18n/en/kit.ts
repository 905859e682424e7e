// Texts of the widgets that know no feature.
export const enKit: Readonly<Record<string, string>> = {
  'kit.sampleMark': 'Sample',
  'kit.sampleMarkTitle': 'Sample figures, not measurements.',
};
