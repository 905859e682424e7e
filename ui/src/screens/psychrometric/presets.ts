// The seasonal presets of simulation mode and the slider ranges of its tuning card.
export type Season = 'summer' | 'winter' | 'spring';

export interface SimulationValues {
  oaTemp: number;
  oaHum: number;
  raTemp: number;
  raHum: number;
  saTemp: number;
  saHum: number;
  damper: number;
  airflow: number;
}

export const kSeasonPresets: Readonly<Record<Season, SimulationValues>> = {
  summer: { oaTemp: 32.5, oaHum: 70, raTemp: 26, raHum: 50, saTemp: 15, saHum: 92, damper: 30, airflow: 8000 },
  winter: { oaTemp: 1.5, oaHum: 45, raTemp: 21, raHum: 40, saTemp: 35, saHum: 35, damper: 25, airflow: 8000 },
  spring: { oaTemp: 18, oaHum: 50, raTemp: 22, raHum: 45, saTemp: 20, saHum: 45, damper: 100, airflow: 6000 },
};

export const kSeasons: readonly Season[] = ['summer', 'winter', 'spring'];

export interface SliderRange {
  field: keyof SimulationValues;
  min: number;
  max: number;
  step: number;
}

export const kSimulationSliders: readonly SliderRange[] = [
  { field: 'oaTemp', min: -10, max: 45, step: 0.5 },
  { field: 'oaHum', min: 10, max: 100, step: 1 },
  { field: 'raTemp', min: 15, max: 30, step: 0.5 },
  { field: 'saTemp', min: 10, max: 40, step: 0.5 },
  { field: 'damper', min: 0, max: 100, step: 5 },
  { field: 'airflow', min: 2000, max: 15000, step: 500 },
];
