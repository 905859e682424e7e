import { describe, expect, it } from 'vitest';

import { blinkOn } from '../../../../src/canvas/render/drawRecords';
import { kRecordFloats, Slot } from '../../../../src/canvas/render/renderKinds';
import { RenderScene } from '../../../../src/canvas/render/renderScene';
import { toWorkerInput } from '../../../../src/canvas/render/workerInput';

const context = { substitute: (id: string) => id, theme: 'dark' };

function loaded(components: Record<string, unknown>[]) {
  const scene = new RenderScene();
  const view = new Float32Array(components.length * kRecordFloats);
  scene.load(components.map((c) => toWorkerInput(c, context)), view);
  return { scene, view, slot: (i: number, s: number) => view[i * kRecordFloats + s]! };
}

describe('render scene', () => {
  it.each([
    [undefined, [0xef, 0x44, 0x44]],
    [0, [0xef, 0x44, 0x44]],
    [0.5, [0x10, 0xb9, 0x81]],
    ['2', [0x10, 0xb9, 0x81]],
    ['off', [0xef, 0x44, 0x44]],
  ])('a lamp at %s shows %j', (value, rgb) => {
    const { scene, view, slot } = loaded([{ type: 'Lamp', tags: { sts: 'run' } }]);
    scene.applyTags(value === undefined ? {} : { DI: { run: { value } } }, view);
    expect([slot(0, Slot.fillR), slot(0, Slot.fillG), slot(0, Slot.fillB)].map((v) => Math.round(v * 255))).toEqual(rgb);
  });

  it('writes a colour that changes only its alpha', () => {
    const { scene, view, slot } = loaded([{ type: 'ShapeRect', fill: 'rgba(0,0,255,1)', tags: { sts: 't' }, animations: { type: 'color', color: 'rgba(0,0,255,0.5)' } }]);
    expect(slot(0, Slot.fillA)).toBe(1);
    scene.applyTags({ AI: { t: { value: 1 } } }, view);
    expect(slot(0, Slot.fillA)).toBe(0.5);
    scene.applyTags({ AI: { t: { value: 0 } } }, view);
    expect(slot(0, Slot.fillA)).toBe(1);
  });

  it('sets blink and flow flags from the condition', () => {
    const { scene, view, slot } = loaded([
      { type: 'Arrow', tags: { sts: 't' }, animations: { type: 'flow', onState: '>=', onValue: 5 } },
      { type: 'ShapeRect', tags: { sts: 't' }, animations: { type: 'blink', onState: '<', onValue: 5 } },
    ]);
    scene.applyTags({ AI: { t: { value: 5 } } }, view);
    expect([slot(0, Slot.flag), slot(1, Slot.flag)]).toEqual([1, 0]);
    scene.applyTags({ AI: { t: { value: 4 } } }, view);
    expect([slot(0, Slot.flag), slot(1, Slot.flag)]).toEqual([0, 1]);
  });

  it('answers whether a map changed what the drawing shows', () => {
    const { scene, view } = loaded([
      { type: 'Lamp', tags: { sts: 'run' } },
      { type: 'ValueBox', tags: { val: 'AHU.OA' }, style: { decimals: 1 } },
      { type: 'Table', config: { cells: { '1_1': { isTagBinding: true, tagId: 'AHU.OA' } } } },
    ]);
    expect(scene.applyTags({ DI: { run: { value: 1 } }, AI: { 'AHU.OA': { value: 21.46 } } }, view)).toBe(true);
    expect(scene.applyTags({ DI: { run: { value: 1 } }, AI: { 'AHU.OA': { value: 21.46 } } }, view)).toBe(false);
    // The text rounds to the same figure, but the table cell shows the value as it is.
    expect(scene.applyTags({ DI: { run: { value: 1 } }, AI: { 'AHU.OA': { value: 21.47 } } }, view)).toBe(true);
    expect(scene.applyTags({ DI: { run: { value: 2 } }, AI: { 'AHU.OA': { value: 21.47 } } }, view)).toBe(false);
    expect(scene.applyTags({ DI: { run: { value: 0 } }, AI: { 'AHU.OA': { value: 21.47 } } }, view)).toBe(true);
  });

  it('tells what keeps the drawing moving: a flowing arrow, a blink, or nothing', () => {
    const { scene, view } = loaded([
      { type: 'Arrow', tags: { sts: 'f' }, animations: { type: 'flow', onState: '>=', onValue: 1 } },
      { type: 'ShapeRect', tags: { sts: 'b' }, animations: { type: 'blink', onState: '>=', onValue: 1 } },
      { type: 'Lamp', tags: { sts: 'b' } },
    ]);
    scene.applyTags({ AI: { f: { value: 0 }, b: { value: 0 } } }, view);
    expect(scene.motion(view, 3)).toBe('none');
    scene.applyTags({ AI: { f: { value: 0 }, b: { value: 1 } } }, view);
    expect(scene.motion(view, 3)).toBe('blink');
    scene.applyTags({ AI: { f: { value: 1 }, b: { value: 1 } } }, view);
    expect(scene.motion(view, 3)).toBe('flow');
  });

  it('writes values into bound texts and table cells, never into titles', () => {
    const { scene, view } = loaded([
      { type: 'ValueBox', tags: { val: 'AHU.OA' }, style: { decimals: 2 } },
      { type: 'Text', label: 'x', tags: { val: 'state' } },
      { type: 'Title', text: 'Plant', tags: { val: 'AHU.OA' } },
      { type: 'Table', config: { cells: { '1_1': { isTagBinding: true, tagId: 'AHU.OA' }, '0_0': { value: 'A' } } } },
    ]);
    scene.applyTags({ AI: { 'AHU.OA': { value: '21.456' }, state: { value: 'RUN' } } }, view);
    const texts = [...scene.tables.texts.values()].map((t) => t.displayValue);
    expect(texts).toEqual(['21.46', 'RUN', 'Plant']);
    expect(scene.tables.tables.get(3)!.cells['1_1']!.displayValue).toBe('21.456');
  });

  it('places records and the defaults of the side tables', () => {
    const { scene, slot } = loaded([
      { type: 'PipeH', x: 'a', y: 5, width: 100, height: 20 },
      { type: 'DashboardCard', label: 'Card' },
      { type: 'ShapeRect', fill: 'transparent' },
    ]);
    expect([slot(0, Slot.x), slot(0, Slot.y), slot(0, Slot.w), slot(0, Slot.h)]).toEqual([0, 5, 100, 20]);
    // A pipe without a colour is grey.
    expect(Math.round(slot(0, Slot.fillR) * 255)).toBe(0x94);
    expect(scene.tables.pipes.get(0)).toMatchObject({ pipeSize: 6, pathData: 'M 0,10 L 100,10', animType: 'none', flowDirection: 1 });
    expect(scene.tables.cards.get(1)).toMatchObject({ title: 'Card', titleColor: '#ffffff', titleFontSize: 16, align: 'left', cornerRadius: 12, useHeader: true });
    expect(slot(2, Slot.fillA)).toBe(0);
  });

  it.each([
    [0, true],
    [499, true],
    [500, false],
    [999, false],
    [1000, true],
  ])('the blink phase at %i ms is on: %s', (now, on) => {
    expect(blinkOn(now)).toBe(on);
  });
});
