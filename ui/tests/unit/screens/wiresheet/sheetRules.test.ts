import { describe, expect, it } from 'vitest';

import { formOf, saveForm } from '../../../../src/screens/wiresheet/editor/blockSettings';
import {
  append,
  blockPins,
  blockSize,
  checkImport,
  connect,
  copyOf,
  deleteBlocks,
  liveText,
  paste,
  pinPoint,
  toggleDisabled,
  wireRoute,
  type SheetNode,
  type WireSheet,
} from '../../../../src/screens/wiresheet/editor/sheetRules';
import { sheetHistory } from '../../../../src/screens/wiresheet/editor/useSheetHistory';

const node = (id: string, type: string, x = 0, y = 0, config?: Record<string, unknown>): SheetNode => ({ id, type, x, y, label: type, ...(config ? { config } : {}) });
const seq = () => {
  let i = 0;
  return () => ((i++ * 7) % 36) / 36;
};

describe('block geometry and wire routes', () => {
  it.each([
    ['NumericPoint', 28 + 24 * 1 + 8],
    ['Average', 28 + 24 * 4 + 8],
    ['PumpAlternate', 28 + 24 * 5 + 8],
    ['Comment', 40],
  ])('%s is %d high', (type, h) => expect(blockSize(node('n', type)).h).toBe(h));

  it('puts pin i at y + 28 + 24 i + 12, inputs left and outputs at x + 160', () => {
    expect(pinPoint(node('n', 'Add', 100, 50), 'in', 1)).toEqual({ x: 100, y: 50 + 28 + 24 + 12 });
    expect(pinPoint(node('n', 'Add', 100, 50), 'out', 0)).toEqual({ x: 260, y: 90 });
  });

  it('routes either side of tx > sx + 60', () => {
    expect(wireRoute(0, 0, 61, 20)).toEqual([0, 0, 30.5, 0, 30.5, 20, 61, 20]);
    expect(wireRoute(0, 0, 60, 20)).toEqual([0, 0, 30, 0, 30, 10, 30, 10, 30, 20, 60, 20]);
  });

  it('hides a virtual block\'s unchecked pins and takes Math and Logic custom inputs', () => {
    expect(blockPins(node('v', 'AnalogVirtual', 0, 0, { showInput: false }))).toEqual({ inputs: [], outputs: ['out'] });
    expect(blockPins(node('a', 'Add', 0, 0, { customInputs: ['x', 'y', 'z'] })).inputs).toEqual(['x', 'y', 'z']);
    expect(blockPins(node('p', 'PID', 0, 0, { customInputs: ['x'] })).inputs).toEqual(['SP', 'PV', 'Kp', 'Ki', 'Kd']);
  });
});

describe('editing the sheet', () => {
  const base: WireSheet = {
    nodes: [node('a', 'Constant'), node('b', 'Constant'), node('c', 'Add', 300)],
    connections: [{ id: 'w1', fromNode: 'a', fromPin: 'out', toNode: 'c', toPin: 'in1' }, { id: 'w2', fromNode: 'a', fromPin: 'out', toNode: 'c', toPin: 'in2' }],
  };

  it('replaces the wire into an input and keeps the old source\'s other wires; an identical wire is not added twice', () => {
    const s = connect(base, { fromNode: 'b', fromPin: 'out', toNode: 'c', toPin: 'in1' }, 5);
    expect(s.connections.map((c) => `${c.fromNode}->${c.toPin}`)).toEqual(['a->in2', 'b->in1']);
    expect(s.connections[1]!.id).toBe('ws_c_5');
    expect(connect(s, { fromNode: 'b', fromPin: 'out', toNode: 'c', toPin: 'in1' }, 6)).toBe(s);
  });

  it('deletes a block with every wire that starts or ends at it', () => {
    expect(deleteBlocks(base, new Set(['a'])).connections).toEqual([]);
    expect(deleteBlocks(base, new Set(['b'])).connections).toHaveLength(2);
  });

  it('pastes twice 80 units from the copied blocks, each paste the next clipboard, wires between copies only', () => {
    const clip = copyOf(base, new Set(['a', 'c']));
    expect(clip.connections).toHaveLength(2);
    const first = paste(base, clip, 9, seq());
    const second = paste(first.sheet, first.pasted, 10, seq());
    const copied = second.pasted.nodes.find((n) => n.type === 'Add')!;
    expect([copied.x, copied.y]).toEqual([380, 80]);
    expect(second.sheet.nodes).toHaveLength(7);
    expect(second.pasted.connections.every((c) => second.pasted.nodes.some((n) => n.id === c.toNode))).toBe(true);
    expect(second.pasted.connections[0]!.id).toMatch(/^ws_c_10_[0-9a-z]{4}$/);
  });

  it('appends with new ids moved by 50 and wires "conn_"; twice gives two independent copies', () => {
    const once = append({ nodes: [], connections: [] }, base, 3, seq());
    const twice = append(once.sheet, base, 4, seq());
    const ids = twice.sheet.nodes.map((n) => n.id);
    expect(new Set(ids).size).toBe(6);
    expect(ids.every((id) => /^ws_[34]_[0-9a-z]{6}$/.test(id))).toBe(true);
    expect(twice.sheet.connections.every((c) => /^conn_[34]_[0-9a-z]{6}$/.test(c.id) && ids.includes(c.fromNode) && ids.includes(c.toNode))).toBe(true);
    expect(twice.sheet.nodes[0]).toMatchObject({ x: 50, y: 50 });
    expect(twice.added).toEqual(ids.slice(3));
  });

  it('enables all chosen blocks when any is disabled, else disables all', () => {
    const one = toggleDisabled(base, new Set(['a']));
    expect(one.nodes[0]!.config?.disabled).toBe(true);
    const both = toggleDisabled(one, new Set(['a', 'b']));
    expect(both.nodes.slice(0, 2).map((n) => n.config?.disabled)).toEqual([undefined, undefined]);
  });

  it('undoes and redoes as JSON texts; a change empties the redo stack', () => {
    const h = sheetHistory();
    const next = deleteBlocks(base, new Set(['b']));
    h.change(base);
    expect(h.undo(next)).toEqual(base);
    expect(h.redo(base)).toEqual(next);
    h.change(next);
    expect(h.redo(next)).toBeNull();
  });
});

describe('importing a logic file', () => {
  const good = { nodes: [{ id: 'a', type: 'Constant' }], connections: [{ id: 'w', fromNode: 'a', fromPin: 'out', toNode: 'b', toPin: 'in1' }] };
  it.each([
    ['not json', 'parse'],
    [JSON.stringify({ nodes: [] }), 'format'],
    [JSON.stringify({ ...good, nodes: [{ id: 'a' }] }), 'format'],
    [JSON.stringify({ ...good, nodes: [{ id: 'a', type: 'Constant' }, { id: 'a', type: 'Add' }] }), 'format'],
    [JSON.stringify({ ...good, connections: [{ id: 'w', fromNode: 'a', fromPin: 'out', toNode: 'b' }] }), 'format'],
    [JSON.stringify({ ...good, nodes: [{ id: 7, type: 'Constant' }] }), 'format'],
  ])('refuses %s', (text, reason) => expect(checkImport(text)).toEqual({ ok: false, reason }));

  it('takes a file the engine can run', () => expect(checkImport(JSON.stringify(good))).toMatchObject({ ok: true }));
});

describe('block settings and live texts', () => {
  it('saves names, tag, constant, pins and defaults; empties remove keys; equipId goes', () => {
    const n = node('n', 'Add', 0, 0, { equipId: 'E1', in1: 3, in2: 4 });
    const form = { ...formOf(n), label: 'Sum', description: 'x', pins: [{ pin: 'in1', value: '' }, { pin: 'in2', value: '5' }, { pin: ' ', value: '9' }] };
    expect(saveForm(n, form)).toEqual({ id: 'n', type: 'Add', x: 0, y: 0, label: 'Sum', description: 'x', config: { in2: 5 } });
    const renamed = saveForm(n, { ...form, pins: [{ pin: 'a', value: '1' }, { pin: 'b', value: '' }] });
    expect(renamed.config).toEqual({ customInputs: ['a', 'b'], a: 1 });
    const constant = saveForm(node('k', 'Constant'), { ...formOf(node('k', 'Constant')), constant: '' });
    expect(constant.config).toEqual({ value: 0 });
    const point = saveForm(node('p', 'NumericPoint'), { ...formOf(node('p', 'NumericPoint')), tagId: ' AI_1 ' });
    expect(point.config).toEqual({ tagId: 'AI_1' });
    const virtual = saveForm(node('v', 'AnalogVirtual'), { ...formOf(node('v', 'AnalogVirtual')), showInput: false });
    expect(virtual.config).toEqual({ tagId: '', showInput: false, showOutput: true });
  });

  it.each([
    [1.005, '1'],
    [2.5, '2.5'],
    [12.345, '12.35'],
    [3, '3'],
    [-0.004, '0'],
  ])('shows %d as "%s"', (v, text) => expect(liveText(v)).toBe(text));
});
