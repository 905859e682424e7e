// The energy summary as the dashboard reads it, with the defaults of every missing figure.
export const kPurposes = [
  { key: 'cooling_heating', colour: '#3b82f6' },
  { key: 'heating_device', colour: '#ef4444' },
  { key: 'lighting', colour: '#f59e0b' },
  { key: 'motive_power', colour: '#8b5cf6' },
  { key: 'other', colour: '#6b7280' },
] as const;
export type Purpose = (typeof kPurposes)[number]['key'];

export interface EnergySummary {
  totalPower: number | string;
  predictedPower: number | string | undefined;
  targetPower: number;
  targetCost: number;
  toeValue: string;
  co2Emission: string;
  electricityCost: number;
  categoryData: Record<Purpose, number>;
  chartData: { currentYear: number[]; prevYear: number[] };
}

const zeros = () => Array.from({ length: 8 }, () => 0);

export function defaultSummary(): EnergySummary {
  return {
    totalPower: '0.0',
    predictedPower: undefined,
    targetPower: 0,
    targetCost: 0,
    toeValue: '0.00',
    co2Emission: '0.00',
    electricityCost: 0,
    categoryData: { cooling_heating: 0, heating_device: 0, lighting: 0, motive_power: 0, other: 0 },
    chartData: { currentYear: zeros(), prevYear: zeros() },
  };
}

export function toNumber(value: unknown): number {
  if (typeof value === 'number') return Number.isFinite(value) ? value : 0;
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value);
    return Number.isFinite(n) ? n : 0;
  }
  return 0;
}

const present = (v: unknown) => v !== undefined && v !== null;

function series(value: unknown): number[] {
  return Array.isArray(value) ? value.map(toNumber) : zeros();
}

export function readSummary(data: unknown): EnergySummary {
  const d = (data && typeof data === 'object' ? data : {}) as Record<string, unknown>;
  const base = defaultSummary();
  const categories = (d.categoryData && typeof d.categoryData === 'object' ? d.categoryData : {}) as Record<string, unknown>;
  const chart = (d.chartData && typeof d.chartData === 'object' ? d.chartData : {}) as Record<string, unknown>;
  const categoryData = { ...base.categoryData };
  for (const p of kPurposes) categoryData[p.key] = toNumber(categories[p.key]);
  return {
    totalPower: typeof d.totalPower === 'number' || typeof d.totalPower === 'string' ? d.totalPower : base.totalPower,
    predictedPower: typeof d.predictedPower === 'number' || typeof d.predictedPower === 'string' ? d.predictedPower : undefined,
    targetPower: toNumber(d.targetPower),
    targetCost: toNumber(d.targetCost),
    toeValue: present(d.toeValue) ? String(d.toeValue) : base.toeValue,
    co2Emission: present(d.co2Emission) ? String(d.co2Emission) : base.co2Emission,
    electricityCost: toNumber(d.electricityCost),
    categoryData,
    chartData: { currentYear: present(chart.currentYear) ? series(chart.currentYear) : zeros(), prevYear: present(chart.prevYear) ? series(chart.prevYear) : zeros() },
  };
}

// Text that is no number becomes 0, as the settings route expects numbers.
export function targetBody(power: string, cost: string): { target_power: number; target_cost: number } {
  return { target_power: toNumber(power), target_cost: toNumber(cost) };
}
