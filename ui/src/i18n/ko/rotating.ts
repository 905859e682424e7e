// Korean texts drawn by the rotating equipment symbols.
export const koRotating: Readonly<Record<string, string>> = {
  'rotating.inductionFan': '유인팬',
  'rotating.fan': '팬',
  'rotating.airflow': '풍량',
  'rotating.current': '전류',
};
