import { describe, expect, it } from 'vitest';

import { workerDrawnSet } from '../../../../src/canvas/render/layering';

type C = { id: string; type: string; x: number; y: number; width: number; height: number; rotation?: number; style?: Record<string, unknown>; tags?: Record<string, unknown> };
const box = (c: C) => ({ x: c.x, y: c.y, width: c.width, height: c.height });
const at = (id: string, type: string, x: number, y: number, extra: Partial<C> = {}): C => ({ id, type, x, y, width: 100, height: 100, ...extra });

describe('what the overlay may draw', () => {
  it.each([
    ['alone', [at('card', 'DashboardCard', 0, 0)], ['card']],
    // A card behind a pump stays under it, on the main canvas.
    ['under a symbol', [at('card', 'DashboardCard', 0, 0), at('pump', 'Pump', 50, 50)], []],
    ['above a symbol', [at('pump', 'Pump', 50, 50), at('text', 'Text', 60, 60)], ['text']],
    ['beside a symbol', [at('card', 'DashboardCard', 0, 0), at('pump', 'Pump', 300, 0)], ['card']],
    // Under a simple one kept on the main canvas.
    ['under a kept one', [at('panel', 'ShapeRect', 0, 0), at('card', 'DashboardCard', 80, 0), at('pump', 'Pump', 150, 0)], []],
    ['under a worker-drawn one', [at('panel', 'ShapeRect', 0, 0), at('text', 'Text', 20, 20)], ['panel', 'text']],
    ['turned into a symbol', [at('line', 'Line', 0, 0, { rotation: 45 }), at('pump', 'Pump', 120, 120)], []],
    ['hidden by a condition', [at('rect', 'ShapeRect', 0, 0, { style: { conditionType: 'hide' }, tags: { disableCondition: 'alarm' } } as Partial<C>)], []],
    ['with a condition type but no tag', [at('rect', 'ShapeRect', 0, 0, { style: { conditionType: 'hide' } } as Partial<C>)], ['rect']],
    ['shown while its tag runs', [at('text', 'Text', 0, 0, { style: { useAdvancedVisibility: true }, tags: { sts: 'run' } } as Partial<C>)], []],
    ['at its own opacity', [at('rect', 'ShapeRect', 0, 0, { style: { opacity: 0.4 } } as Partial<C>)], []],
    ['a lamp is the main canvas', [at('rect', 'ShapeRect', 0, 0), at('lamp', 'Lamp', 10, 10)], []],
  ])('%s', (_, list, ids) => {
    expect([...workerDrawnSet(list, box)].map((c) => c.id).sort()).toEqual([...ids].sort());
  });
});
