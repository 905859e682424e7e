import { describe, expect, it } from 'vitest';

import type { NestedTags } from '../../../../src/polling/tagValues';
import {
  ease,
  fillHeight,
  isTwinActive,
  kLevelColours,
  kPipes,
  levelColour,
  spherePosition,
  tankLabel,
  tankLevel,
} from '../../../../src/screens/twin/twinRules';

type Groups = Record<string, Record<string, unknown> | undefined>;
const tags = (records: Groups): NestedTags =>
  Object.fromEntries(Object.entries(records).map(([g, r]) => [g, Object.fromEntries(Object.entries(r ?? {}).map(([id, value]) => [id, { id, value }]))]));

describe('twin levels and colours', () => {
  it.each([
    { name: '90 % is red', group: { AI: { Tank1_Level: '90.0' } }, id: 'Tank1_Level', level: 90, colour: kLevelColours.high, label: 'TANK A (90.0%)' },
    { name: '50 % is cyan', group: { AI: { Tank1_Level: '50.0' } }, id: 'Tank1_Level', level: 50, colour: kLevelColours.normal, label: 'TANK A (50.0%)' },
    { name: '10 % is amber', group: { AI: { Tank1_Level: '10.0' } }, id: 'Tank1_Level', level: 10, colour: kLevelColours.low, label: 'TANK A (10.0%)' },
    { name: 'a missing tag counts as 50', group: { AI: { Tank1_Level: '90.0' } }, id: 'Tank2_Level', level: 50, colour: kLevelColours.normal, label: 'TANK B (50.0%)' },
    { name: 'a text counts as 50', group: { DI: { Tank2_Level: 'ON' } }, id: 'Tank2_Level', level: 50, colour: kLevelColours.normal, label: 'TANK B (50.0%)' },
    { name: 'found in any group', group: { AI: {}, VA: { Tank2_Level: 12.34 } }, id: 'Tank2_Level', level: 12.34, colour: kLevelColours.low, label: 'TANK B (12.3%)' },
    { name: 'limited to 100', group: { AI: { Tank1_Level: '140' } }, id: 'Tank1_Level', level: 100, colour: kLevelColours.high, label: 'TANK A (100.0%)' },
    { name: 'limited to 0', group: { AI: { Tank1_Level: '-5' } }, id: 'Tank1_Level', level: 0, colour: kLevelColours.low, label: 'TANK A (0.0%)' },
    { name: '80 exactly is still cyan', group: { AI: { Tank1_Level: '80' } }, id: 'Tank1_Level', level: 80, colour: kLevelColours.normal, label: 'TANK A (80.0%)' },
    { name: '30 exactly is amber', group: { AI: { Tank1_Level: '30' } }, id: 'Tank1_Level', level: 30, colour: kLevelColours.low, label: 'TANK A (30.0%)' },
  ])('$name', ({ group, id, level, colour, label }) => {
    const found = tankLevel(tags(group), id);
    expect(found).toBeCloseTo(level);
    expect(levelColour(found)).toBe(colour);
    expect(tankLabel(id === 'Tank1_Level' ? 'TANK A' : 'TANK B', found)).toBe(label);
  });

  it('colours are the scene\'s', () => {
    expect(kLevelColours).toEqual({ high: '#ff003c', normal: '#00f3ff', low: '#ffb000' });
  });

  it.each([
    { level: 100, height: 3.8 },
    { level: 50, height: 1.9 },
    { level: 0, height: 0.01 },
  ])('fill height at $level %', ({ level, height }) => expect(fillHeight(level)).toBeCloseTo(height));

  it('eases a tenth of the way each frame', () => {
    expect(ease(0, 3.8)).toBeCloseTo(0.38);
    expect(ease(0.38, 3.8)).toBeCloseTo(0.722);
    expect(ease(2, 1)).toBeCloseTo(1.9);
  });
});

describe('twin activity and spheres', () => {
  it.each([
    { name: 'every tag at 0', group: { AI: { a: '0.0', b: 0 }, DI: { c: '0' } }, active: false },
    { name: 'no tags', group: {}, active: false },
    { name: 'a text value', group: { DI: { c: 'ON' } }, active: false },
    { name: 'negative only', group: { AI: { a: '-3' } }, active: false },
    { name: 'one tag above 0 in another group', group: { AI: { a: '0' }, VA: { x: '0.1' } }, active: true },
  ])('$name', ({ group, active }) => expect(isTwinActive(tags(group))).toBe(active));

  const [first] = kPipes;
  it.each([
    { seconds: 0, x: -5 },
    { seconds: 0.5, x: -4 },
    { seconds: 1, x: -3 },
    { seconds: 1.45, x: -5 },
    { seconds: 1.95, x: -4 },
  ])('runs along the first pipe at 2 units a second: t $seconds', ({ seconds, x }) => {
    const [px, py, pz] = spherePosition(first!.from, first!.to, seconds);
    expect(px).toBeCloseTo(x);
    expect(py).toBe(-1);
    expect(pz).toBe(0);
  });
});
