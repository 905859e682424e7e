// English texts drawn by the rotating equipment symbols.
export const enRotating: Readonly<Record<string, string>> = {
  'rotating.inductionFan': 'Induction fan',
  'rotating.fan': 'Fan',
  'rotating.airflow': 'Airflow',
  'rotating.current': 'Current',
};
