import { describe, expect, it } from 'vitest';

import { kMapNodes, tabRoute } from '../../../../src/symbols/pid/mapNodes';
import { kPits } from '../../../../src/symbols/pid/drainageData';
import {
  alarmedNodes,
  chillerReadings,
  confirmText,
  fanRunning,
  fireBadge,
  fireTankColour,
  heatingStep,
  kHeatingStart,
  idPart,
  kMarkerColours,
  levelLabelBox,
  levelOf,
  markerDotRadius,
  markerKind,
  markerRipples,
  nextPitState,
  pitDemo,
  pitDrift,
  scopedIdBase,
  septicColour,
  standaloneSump,
  tankLevel,
  storageTankColour,
  sumpFloats,
  sumpSurfaceY,
  waterLabelAlarm,
} from '../../../../src/symbols/pid/pidRules';

// A small seeded source, so the drift bounds hold for a known long sequence.
function seeded(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const red = 'rgba(239, 68, 68, 0.7)';
const blue = 'rgba(59, 130, 246, 0.7)';
const amber = 'rgba(234, 179, 8, 0.7)';

describe('tank colours', () => {
  it.each([
    [100, red],
    [80, red],
    [79.9, blue],
    [30, blue],
    [29.9, amber],
    [0, amber],
  ])('storage %s -> %s', (level, want) => expect(storageTankColour(level, 0.7)).toBe(want));

  it.each([
    [0, red],
    [30, red],
    [30.1, amber],
    [50, amber],
    [50.1, blue],
    [90, blue],
  ])('fire %s -> %s', (level, want) => expect(fireTankColour(level, 0.7)).toBe(want));

  it.each([
    [20, '20% ⚠', 'rgba(239, 68, 68, 0.3)'],
    [30, '30% ⚠', 'rgba(239, 68, 68, 0.3)'],
    [50, '50% ⚠', 'rgba(234, 179, 8, 0.3)'],
    [90, '90%', 'rgba(59, 130, 246, 0.2)'],
  ])('fire badge %s -> %s', (level, text, fill) => expect(fireBadge(level)).toEqual({ text, fill }));

  it.each([
    [30, 'rgba(239, 68, 68, 0.3)'],
    [31, 'rgba(59, 130, 246, 0.2)'],
    [50, 'rgba(59, 130, 246, 0.2)'],
  ])('room-panel fire badge %s -> %s', (level, fill) => expect(fireBadge(level, true).fill).toBe(fill));

  it('septic fill and the level label', () => {
    expect(septicColour()).toBe('rgba(34, 197, 94, 0.7)');
    expect([85, 80, 79.9, 21, 20].map(waterLabelAlarm)).toEqual([true, true, false, false, true]);
    expect(levelLabelBox(22)).toEqual({ width: 100, height: 39.6 });
    expect(levelLabelBox(10)).toEqual({ width: 100, height: 38 });
    expect(levelLabelBox(30)).toEqual({ width: 120, height: 54 });
  });

  it.each([
    [undefined, 65, 65],
    ['abc', 65, 65],
    ['', 90, 90],
    ['85', 65, 85],
    [20, 65, 20],
    [Number.NaN, 45, 45],
  ])('level of %j (default %s) -> %s', (value, fallback, want) => expect(levelOf(value, fallback)).toBe(want));
});

describe('tank levels from bound tags', () => {
  it.each([
    [undefined, 0, 0, 65, 65],
    [{}, 0, 0, 45, 45],
    [{ lvl: 'l' }, 85, 10, 65, 85],
    [{ val: 'v' }, 0, 20, 90, 20],
    [{ lvl: 'l', val: 'v' }, 'bad', 20, 65, 65],
    [{ lvl: '' }, 95, 0, 45, 45],
  ])('tags %j, lvl %j, val %j (default %s) -> %s', (tags, lvl, val, fallback, want) => expect(tankLevel(tags, lvl, val, fallback)).toBe(want));
});

describe('sump pit', () => {
  it.each([
    [0, 620],
    [50, 442.5],
    [100, 265],
    [140, 265],
    [-5, 620],
  ])('surface at level %s -> %s', (level, y) => expect(sumpSurfaceY(level)).toBe(y));

  it.each([
    [{ level: 92, pump1: true, pump2: false, alarm: true }, [true, false, true, false]],
    [{ level: 89.9, pump1: false, pump2: true, alarm: false }, [false, true, false, false]],
    [{ level: 95, pump1: true, pump2: true, alarm: true }, [true, true, true, false]],
  ])('floats of %j', (state, lit) => expect(sumpFloats(state).map((f) => f.lit)).toEqual(lit));

  it.each([
    [{}, undefined, undefined, undefined, { level: 65, pump1: true, pump2: false, alarm: false }],
    [{ val: 'lv' }, 92, undefined, undefined, { level: 92, pump1: true, pump2: false, alarm: true }],
    [{ val: 'lv' }, 'x', undefined, undefined, { level: 0, pump1: true, pump2: false, alarm: false }],
    [{ val: 'lv', sts: 'p1', val2: 'p2' }, 40, 0, 1, { level: 40, pump1: false, pump2: true, alarm: false }],
    [{ sts: 'p1' }, undefined, 1, 0, { level: 65, pump1: true, pump2: false, alarm: false }],
  ])('standalone from tags %j', (tags, val, sts, val2, want) => expect(standaloneSump(tags, val, sts, val2)).toEqual(want));
});

describe('drainage pits', () => {
  it('twelve pits with their start levels', () => {
    expect(kPits.map((p) => p.id)).toEqual(Array.from({ length: 12 }, (_, i) => `PIT-${String(i + 1).padStart(3, '0')}`));
    expect(kPits.map((p) => p.start)).toEqual([35, 62, 18, 45, 71, 28, 53, 40, 22, 85, 47, 60]);
    expect(kPits.map((p) => p.floor).join('')).toBe('B1B1B1B1B2B2B2B2B3B3B3B3');
  });

  it('five clicks come back to the live state', () => {
    const seen = [0];
    for (let i = 0; i < 5; i++) seen.push(nextPitState(seen[seen.length - 1]!));
    expect(seen).toEqual([0, 1, 2, 3, 4, 0]);
    expect(pitDemo(0)).toBeUndefined();
    expect([1, 2, 3, 4].map((s) => { const d = pitDemo(s)!; return [d.level, d.pumpA, d.pumpB, d.alarm, d.colour, d.badge]; })).toEqual([
      [95, true, true, true, '#ef4444', true],
      [75, true, true, false, '#f97316', true],
      [45, true, false, false, '#22c55e', false],
      [25, false, false, false, '#3b82f6', false],
    ]);
  });

  it.each([
    [80, false, 'alarm', '#ef4444', true],
    [79.9, true, 'warning', '#f97316', false],
    [60, false, 'warning', '#f97316', false],
    [59.9, true, 'running', '#3b82f6', true],
    [59.9, false, 'idle', '#94a3b8', false],
  ] as const)('marker at %s (pump %s) -> %s', (level, pump, kind, colour, ripple) => {
    expect(markerKind(level, pump)).toBe(kind);
    expect(kMarkerColours[markerKind(level, pump)]).toBe(colour);
    expect(markerRipples(markerKind(level, pump))).toBe(ripple);
  });

  it('inner dot radius', () => expect([0, 45, 100].map(markerDotRadius)).toEqual([5, 9.5, 15]));

  it('a pit drifts by less than one, within 0..100, to one decimal', () => {
    const random = seeded(7);
    for (const start of [0, 0.4, 50, 99.7, 100]) {
      let level = start;
      for (let i = 0; i < 500; i++) {
        const next = pitDrift(level, random);
        expect(next).toBeGreaterThanOrEqual(0);
        expect(next).toBeLessThanOrEqual(100);
        expect(Math.abs(next - level)).toBeLessThanOrEqual(1.05);
        expect(Math.round(next * 10) / 10).toBe(next);
        level = next;
      }
    }
    expect(pitDrift(50, () => 0)).toBe(49);
    expect(pitDrift(100, () => 0.999)).toBe(100);
  });
});

describe('panel drifts', () => {
  it('heating values move within their spans per step and the duty stays 0..100', () => {
    const random = seeded(11);
    let v = kHeatingStart;
    expect(v).toEqual({ supply: 60.1, ret: 45.5, flow: 120.4, pressure: 420, duty: 65.2 });
    for (let i = 0; i < 400; i++) {
      const next = heatingStep(v, random);
      expect(Math.abs(next.supply - v.supply)).toBeLessThanOrEqual(0.1);
      expect(Math.abs(next.ret - v.ret)).toBeLessThanOrEqual(0.1);
      expect(Math.abs(next.flow - v.flow)).toBeLessThanOrEqual(0.75);
      expect(Math.abs(next.pressure - v.pressure)).toBeLessThanOrEqual(1);
      expect(Math.abs(next.duty - v.duty)).toBeLessThanOrEqual(0.25);
      v = next;
    }
    expect(heatingStep({ ...kHeatingStart, duty: 99.9 }, () => 0.999).duty).toBe(100);
    expect(heatingStep({ ...kHeatingStart, duty: 0.1 }, () => 0).duty).toBe(0);
  });

  it('chiller readings at both ends of the source', () => {
    expect(chillerReadings(() => 0)).toEqual({ supply: 7, ret: 12, load: 80 });
    expect(chillerReadings(() => 0.999)).toEqual({ supply: 7.5, ret: 12.5, load: 90 });
    const random = seeded(3);
    for (let i = 0; i < 200; i++) {
      const r = chillerReadings(random);
      expect(r.supply).toBeGreaterThanOrEqual(7);
      expect(r.supply).toBeLessThanOrEqual(7.5);
      expect(Number.isInteger(r.load)).toBe(true);
    }
  });

  it('map alarms: 0 to 2 distinct nodes', () => {
    const random = seeded(5);
    for (let i = 0; i < 200; i++) {
      const picked = alarmedNodes(kMapNodes.length, random);
      expect(picked.length).toBeLessThanOrEqual(2);
      expect(new Set(picked).size).toBe(picked.length);
      for (const p of picked) expect(p).toBeLessThan(kMapNodes.length);
    }
    expect(alarmedNodes(15, () => 0)).toEqual([]);
  });

  it('the map asks with the route and never more', () => {
    expect(confirmText('[템플릿 시뮬레이션]', tabRoute('watertank'), '(으)로 이동하시겠습니까?')).toBe("[템플릿 시뮬레이션]\n'/controls/watertank'(으)로 이동하시겠습니까?");
    expect(new Set(kMapNodes.flatMap((n) => n.tabs))).toEqual(
      new Set(['heating', 'energy', 'alarm-monitor', 'trend', 'schedule', 'flowmeter', 'logic-monitor', 'settings', 'ventilation', 'drainage', 'watertank', 'chiller']),
    );
    for (const n of kMapNodes) expect(n.tabs.length === 3 || n.tabs.length === 4).toBe(true);
  });
});

describe('parking fans and ids', () => {
  it.each([
    [false, 1, true],
    [false, 'true', true],
    [false, 0, false],
    [true, 1, false],
    [false, undefined, false],
  ])('edit %s, sts %j -> running %s', (edit, sts, want) => expect(fanRunning(edit, sts)).toBe(want));

  it.each([
    ['a_1b', 'a1_b'],
    ['a-b', 'a_b'],
    ['a b', 'ab'],
    ['pit:1', 'pit1'],
    ['_5f_', '_'],
  ])('%j and %j give different ids', (one, two) => {
    expect(idPart(one)).not.toBe(idPart(two));
    expect(scopedIdBase('pit', one, ':r1:')).not.toBe(scopedIdBase('pit', two, ':r1:'));
  });

  it('ids hold only letters, digits, "_" and "-" and keep plain ids readable', () => {
    expect(idPart('tank1')).toBe('tank1');
    expect(idPart('a_1b')).toBe('a_5f_1b');
    expect(scopedIdBase('wt3d', 'a/b', ':r3:')).toMatch(/^[A-Za-z0-9_-]+$/);
    expect(scopedIdBase('wt3d', 'same', ':r1:')).not.toBe(scopedIdBase('wt3d', 'same', ':r2:'));
  });
});
