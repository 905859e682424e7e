// Where each quantity of the shown unit comes from: the mapped tag, then the names a plant usually
// gives the point, then the simulation value (not live).
import type { AhuUnit } from './ahuConfig';
import type { SimulationValues } from './presets';

export type Quantity = 'OA_Temp' | 'OA_Hum' | 'RA_Temp' | 'RA_Hum' | 'SA_Temp' | 'SA_Hum' | 'MA_Temp' | 'MA_Hum' | 'OA_Damper' | 'Airflow';

const kMappedField: Readonly<Record<Quantity, keyof AhuUnit>> = {
  OA_Temp: 'oaTemp',
  OA_Hum: 'oaHum',
  RA_Temp: 'raTemp',
  RA_Hum: 'raHum',
  SA_Temp: 'saTemp',
  SA_Hum: 'saHum',
  MA_Temp: 'maTemp',
  MA_Hum: 'maHum',
  OA_Damper: 'damper',
  Airflow: 'airflow',
};

const kSimulationField: Readonly<Partial<Record<Quantity, keyof SimulationValues>>> = {
  OA_Temp: 'oaTemp',
  OA_Hum: 'oaHum',
  RA_Temp: 'raTemp',
  RA_Hum: 'raHum',
  SA_Temp: 'saTemp',
  SA_Hum: 'saHum',
  OA_Damper: 'damper',
  Airflow: 'airflow',
};

export interface Reading {
  value: number | undefined;
  live: boolean;
}

function numeric(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

export function candidateNames(unitId: string, key: string): string[] {
  const upper = key.toUpperCase();
  const lower = key.toLowerCase();
  return [
    `${unitId}.${key}`,
    `${unitId}_${key}`,
    `${unitId}.${upper}`,
    `${unitId}_${upper}`,
    `${unitId}.${lower}`,
    `${unitId}_${lower}`,
    key,
    upper,
  ];
}

export function readQuantity(
  quantity: Quantity,
  unitId: string,
  unit: AhuUnit | undefined,
  values: Readonly<Record<string, unknown>>,
  simulation: SimulationValues,
  simulating: boolean,
): Reading {
  const simField = kSimulationField[quantity];
  const fallback: Reading = { value: simField ? simulation[simField] : undefined, live: false };
  if (simulating) return fallback;
  const mapped = unit?.[kMappedField[quantity]];
  if (mapped && Object.hasOwn(values, mapped) && numeric(values[mapped])) return { value: values[mapped], live: true };
  const keys = quantity === 'OA_Damper' ? ['OA_Damper', 'Damper'] : [quantity];
  for (const key of keys) {
    for (const name of candidateNames(unitId, key)) {
      if (Object.hasOwn(values, name) && numeric(values[name])) return { value: values[name], live: true };
    }
  }
  return fallback;
}

export const kQuantities: readonly Quantity[] = ['OA_Temp', 'OA_Hum', 'RA_Temp', 'RA_Hum', 'SA_Temp', 'SA_Hum', 'MA_Temp', 'MA_Hum', 'OA_Damper', 'Airflow'];

export type Readings = Record<Quantity, Reading>;

export function readAll(
  unitId: string,
  unit: AhuUnit | undefined,
  values: Readonly<Record<string, unknown>>,
  simulation: SimulationValues,
  simulating: boolean,
): Readings {
  const readings = {} as Readings;
  for (const q of kQuantities) readings[q] = readQuantity(q, unitId, unit, values, simulation, simulating);
  return readings;
}
