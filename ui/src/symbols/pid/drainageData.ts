// The twelve sump pits of the drainage panel and where each sits on its floor's plan.
export interface PitSpec {
  id: string;
  floor: 'B1' | 'B2' | 'B3';
  zone: number;
  start: number;
  plan: readonly [number, number];
}

// What the panel and the floor plan show of a pit at a moment.
export interface PitShown {
  level: number;
  pumpA: boolean;
  pumpB: boolean;
  alarm: boolean;
}

const kStarts = [35, 62, 18, 45, 71, 28, 53, 40, 22, 85, 47, 60];
const kPlan: ReadonlyArray<readonly [number, number]> = [
  [220, 190],
  [520, 150],
  [860, 210],
  [1010, 420],
];

export const kFloors = ['B1', 'B2', 'B3'] as const;

export const kPits: readonly PitSpec[] = kStarts.map((start, i) => ({
  id: `PIT-${String(i + 1).padStart(3, '0')}`,
  floor: kFloors[Math.floor(i / 4)]!,
  zone: i % 4,
  start,
  plan: kPlan[i % 4]!,
}));

// Zones 0..2 are parking areas, 3 the machine room.
export const kZoneKeys = ['pid.drain.zone1', 'pid.drain.zone2', 'pid.drain.zone3', 'pid.drain.machineRoom'] as const;
