// The twin's scene constants and its per-frame rules: pure, so the colours and the motion are
// checked without a renderer.
import { parseDecimal, type NestedTags } from '../../polling/tagValues';

export type Vec3 = readonly [number, number, number];

export const kTwin = {
  camera: { position: [0, 5, 10] as Vec3, fov: 50 },
  background: '#05080F',
  ambient: 0.5,
  lights: [
    { position: [10, 10, 10] as Vec3, intensity: 1, color: '#00f3ff' },
    { position: [-10, 10, -10] as Vec3, intensity: 0.5, color: '#ffb000' },
  ],
  grid: { size: 50, divisions: 50, centre: '#00f3ff', lines: '#111a2c', y: -2.1 },
  bloom: { threshold: 1, intensity: 1.5 },
  orbit: { damping: 0.05, minPolar: Math.PI / 4, maxPolar: Math.PI / 2.1, maxDistance: 20 },
  tank: { radius: 2, height: 4, segments: 16, color: '#00f3ff', opacity: 0.3, capRadius: 2.1, capHeight: 0.2, capY: 2, capOpacity: 0.5 },
  fill: { radius: 1.9, fullHeight: 3.8, minHeight: 0.01, bottom: -1.9, opacity: 0.6 },
  pipe: { radius: 0.2, opacity: 0.2 },
  sphere: { radius: 0.25, speed: 2 },
  easing: 0.1,
} as const;

export interface TankSpec {
  tagId: string;
  name: string;
  position: Vec3;
}

export const kTanks: readonly TankSpec[] = [
  { tagId: 'Tank1_Level', name: 'TANK A', position: [-5, 0, -2] },
  { tagId: 'Tank2_Level', name: 'TANK B', position: [5, 0, 2] },
];

export const kPipes: ReadonlyArray<{ from: Vec3; to: Vec3 }> = [
  { from: [-5, -1, 0], to: [-2.1, -1, 0] },
  { from: [2.1, -1, 0], to: [5, -1, 0] },
];

export const kMissingLevel = 50;

// The tag is looked up by id in every type group; missing or not a number counts as 50.
export function tankLevel(tags: NestedTags | undefined, tagId: string): number {
  let value: unknown;
  for (const group of Object.values(tags ?? {})) {
    if (group && typeof group === 'object' && Object.prototype.hasOwnProperty.call(group, tagId)) {
      value = group[tagId]?.value;
      break;
    }
  }
  const number = parseDecimal(value);
  if (number === undefined) return kMissingLevel;
  return Math.min(100, Math.max(0, number));
}

export function fillHeight(level: number): number {
  return Math.max(kTwin.fill.minHeight, (kTwin.fill.fullHeight * level) / 100);
}

export const kLevelColours = { high: '#ff003c', normal: '#00f3ff', low: '#ffb000' } as const;

export function levelColour(level: number): string {
  if (level > 80) return kLevelColours.high;
  if (level > 30) return kLevelColours.normal;
  return kLevelColours.low;
}

// A tenth of the way each frame.
export function ease(current: number, target: number): number {
  return current + (target - current) * kTwin.easing;
}

// The label floats a unit above the tank's top.
export function labelAnchor(position: Vec3): Vec3 {
  return [position[0], position[1] + kTwin.tank.height / 2 + 1, position[2]];
}

export function tankLabel(name: string, level: number): string {
  return `${name} (${level.toFixed(1)}%)`;
}

// Active while any polled tag in any group reads above 0.
export function isTwinActive(tags: NestedTags | undefined): boolean {
  for (const group of Object.values(tags ?? {})) {
    if (!group || typeof group !== 'object') continue;
    for (const record of Object.values(group)) {
      const number = record && typeof record === 'object' ? parseDecimal(record.value) : undefined;
      if (number !== undefined && number > 0) return true;
    }
  }
  return false;
}

export function pipeGeometry(from: Vec3, to: Vec3): { centre: Vec3; length: number; direction: Vec3 } {
  const d = [to[0] - from[0], to[1] - from[1], to[2] - from[2]] as const;
  const length = Math.hypot(d[0], d[1], d[2]);
  return {
    centre: [(from[0] + to[0]) / 2, (from[1] + to[1]) / 2, (from[2] + to[2]) / 2],
    length,
    direction: length > 0 ? [d[0] / length, d[1] / length, d[2] / length] : [1, 0, 0],
  };
}

// The sphere runs from the pipe's start at 2 units a second and starts again at the start once
// it reaches the end: offset 2t mod length, measured from the centre.
export function spherePosition(from: Vec3, to: Vec3, seconds: number): Vec3 {
  const { centre, length, direction } = pipeGeometry(from, to);
  if (length === 0) return centre;
  const travelled = (((kTwin.sphere.speed * seconds) % length) + length) % length;
  const offset = travelled - length / 2;
  return [centre[0] + direction[0] * offset, centre[1] + direction[1] * offset, centre[2] + direction[2] * offset];
}
