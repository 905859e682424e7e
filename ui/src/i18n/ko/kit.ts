// Texts of the widgets that know no feature.
export const koKit: Readonly<Record<string, string>> = {
  'kit.sampleMark': '예시',
  'kit.sampleMarkTitle': '측정값이 아닌 예시 수치입니다.',
};
