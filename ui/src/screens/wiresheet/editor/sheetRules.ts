// The wire sheet's rules: pins and geometry of a block, the wire route, ids, wiring, copy and
// paste, appending, deleting, the disable toggle and the import check.
import { blockType, hasCustomInputs } from '../catalogue/catalogue';
import type { SheetNode, SheetWire, WireSheet } from '../catalogue/logicTemplates';

export type { SheetNode, SheetWire, WireSheet };

export const kBlockWidth = 160;
export const kHeaderHeight = 28;
export const kPinPitch = 24;
export const kPinRadius = 6;
export const kCommentSize = { w: 320, h: 40 };

const isVirtual = (type: string) => type === 'AnalogVirtual' || type === 'DigitalVirtual';

// A block's pins: its type's inputs (or config.customInputs) and outputs; a virtual block's
// hidden pins are gone.
export function blockPins(node: SheetNode): { inputs: string[]; outputs: string[] } {
  const type = blockType(node.type);
  if (!type) return { inputs: [], outputs: [] };
  const custom = node.config?.customInputs;
  let inputs = hasCustomInputs(node.type) && Array.isArray(custom) ? custom.filter((p): p is string => typeof p === 'string') : [...type.inputs];
  let outputs = [...type.outputs];
  if (isVirtual(node.type)) {
    if (node.config?.showInput === false) inputs = [];
    if (node.config?.showOutput === false) outputs = [];
  }
  return { inputs, outputs };
}

export function blockSize(node: SheetNode): { w: number; h: number } {
  if (node.type === 'Comment') return kCommentSize;
  const { inputs, outputs } = blockPins(node);
  return { w: kBlockWidth, h: kHeaderHeight + kPinPitch * Math.max(inputs.length, outputs.length, 1) + 8 };
}

// Pin i of a side: inputs on the left edge, outputs on the right.
export const pinPoint = (node: SheetNode, side: 'in' | 'out', i: number) => ({
  x: side === 'in' ? node.x : node.x + kBlockWidth,
  y: node.y + kHeaderHeight + kPinPitch * i + kPinPitch / 2,
});

// The polyline from an output point to an input point.
export function wireRoute(sx: number, sy: number, tx: number, ty: number): number[] {
  if (tx > sx + 60) {
    const m = (sx + tx) / 2;
    return [sx, sy, m, sy, m, ty, tx, ty];
  }
  const my = (sy + ty) / 2;
  return [sx, sy, sx + 30, sy, sx + 30, my, tx - 30, my, tx - 30, ty, tx, ty];
}

// The points of a wire, or null when a block or pin is missing (such wires are not drawn).
export function wirePoints(wire: SheetWire, byId: ReadonlyMap<string, SheetNode>): number[] | null {
  const from = byId.get(wire.fromNode);
  const to = byId.get(wire.toNode);
  if (!from || !to || !blockType(from.type) || !blockType(to.type)) return null;
  const out = blockPins(from).outputs.indexOf(wire.fromPin);
  const inp = blockPins(to).inputs.indexOf(wire.toPin);
  if (out < 0 || inp < 0) return null;
  const s = pinPoint(from, 'out', out);
  const t = pinPoint(to, 'in', inp);
  return wireRoute(s.x, s.y, t.x, t.y);
}

export type Random = () => number;
const base36 = (random: Random, n: number) => Array.from({ length: n }, () => Math.floor(random() * 36).toString(36)).join('');

export const newBlockId = (now: number, random: Random) => `ws_${now}_${base36(random, 6)}`;
export const drawnWireId = (now: number) => `ws_c_${now}`;

// A new block of a type with its catalogue label.
export function newBlock(type: string, x: number, y: number, now: number, random: Random): SheetNode {
  return { id: newBlockId(now, random), type, x, y, label: blockType(type)?.label ?? type };
}

// A wire from an output to an input. An identical wire is not added twice; a wire into an
// input replaces the wire that fed it, whose source keeps its other wires.
export function connect(sheet: WireSheet, w: Omit<SheetWire, 'id'>, now: number): WireSheet {
  const same = (c: SheetWire) => c.fromNode === w.fromNode && c.fromPin === w.fromPin && c.toNode === w.toNode && c.toPin === w.toPin;
  if (sheet.connections.some(same)) return sheet;
  const kept = sheet.connections.filter((c) => !(c.toNode === w.toNode && c.toPin === w.toPin));
  return { ...sheet, connections: [...kept, { id: drawnWireId(now), ...w }] };
}

// Removes blocks and every wire that starts or ends at them.
export function deleteBlocks(sheet: WireSheet, ids: ReadonlySet<string>): WireSheet {
  return {
    nodes: sheet.nodes.filter((n) => !ids.has(n.id)),
    connections: sheet.connections.filter((c) => !ids.has(c.fromNode) && !ids.has(c.toNode)),
  };
}

export const deleteWire = (sheet: WireSheet, wireId: string): WireSheet => ({ ...sheet, connections: sheet.connections.filter((c) => c.id !== wireId) });

// The chosen blocks and the wires between them.
export function copyOf(sheet: WireSheet, ids: ReadonlySet<string>): WireSheet {
  return {
    nodes: sheet.nodes.filter((n) => ids.has(n.id)).map((n) => structuredClone(n)),
    connections: sheet.connections.filter((c) => ids.has(c.fromNode) && ids.has(c.toNode)).map((c) => ({ ...c })),
  };
}

// Copies of blocks and their wires under new ids, moved by (dx, dy).
function rekey(part: WireSheet, dx: number, dy: number, now: number, random: Random, wireId: (i: number) => string) {
  const ids = new Map(part.nodes.map((n) => [n.id, newBlockId(now, random)]));
  const nodes = part.nodes.map((n) => ({ ...structuredClone(n), id: ids.get(n.id)!, x: n.x + dx, y: n.y + dy }));
  const connections = part.connections
    .filter((c) => ids.has(c.fromNode) && ids.has(c.toNode))
    .map((c, i) => ({ ...c, id: wireId(i), fromNode: ids.get(c.fromNode)!, toNode: ids.get(c.toNode)! }));
  return { nodes, connections };
}

// Paste: the copy under new ids moved by +40, +40; the pasted part is the next clipboard, so
// pastes step down diagonally. Duplicate does the same without a clipboard.
export function paste(sheet: WireSheet, clipboard: WireSheet, now: number, random: Random): { sheet: WireSheet; pasted: WireSheet } {
  const pasted = rekey(clipboard, 40, 40, now, random, () => `ws_c_${now}_${base36(random, 4)}`);
  return { sheet: { nodes: [...sheet.nodes, ...pasted.nodes], connections: [...sheet.connections, ...pasted.connections] }, pasted };
}

// Appending a template or a file: new ids, moved by +50, +50; wires "conn_" + ms + "_" + 6.
export function append(sheet: WireSheet, added: WireSheet, now: number, random: Random): { sheet: WireSheet; added: string[] } {
  const part = rekey(added, 50, 50, now, random, () => `conn_${now}_${base36(random, 6)}`);
  return {
    sheet: { nodes: [...sheet.nodes, ...part.nodes], connections: [...sheet.connections, ...part.connections] },
    added: part.nodes.map((n) => n.id),
  };
}

export function moveBlocks(sheet: WireSheet, ids: ReadonlySet<string>, dx: number, dy: number): WireSheet {
  return { ...sheet, nodes: sheet.nodes.map((n) => (ids.has(n.id) ? { ...n, x: n.x + dx, y: n.y + dy } : n)) };
}

// When any chosen block is disabled all become enabled, else all disabled.
export function toggleDisabled(sheet: WireSheet, ids: ReadonlySet<string>): WireSheet {
  const chosen = sheet.nodes.filter((n) => ids.has(n.id));
  const enable = chosen.some((n) => n.config?.disabled === true);
  return {
    ...sheet,
    nodes: sheet.nodes.map((n) => {
      if (!ids.has(n.id)) return n;
      const config = { ...(n.config ?? {}) };
      if (enable) delete config.disabled;
      else config.disabled = true;
      return { ...n, config };
    }),
  };
}

export type ImportCheck = { ok: true; sheet: WireSheet } | { ok: false; reason: 'parse' | 'format' };

const text = (v: unknown) => typeof v === 'string' && v !== '';

// A file the engine can run: nodes with a text id and type, ids unique, wires with all five
// texts. One bad page stops the engine's whole file, so a bad import is refused whole.
export function checkImport(content: string): ImportCheck {
  let data: unknown;
  try {
    data = JSON.parse(content);
  } catch {
    return { ok: false, reason: 'parse' };
  }
  const d = data as { nodes?: unknown; connections?: unknown } | null;
  if (!d || typeof d !== 'object' || !Array.isArray(d.nodes) || !Array.isArray(d.connections)) return { ok: false, reason: 'format' };
  const seen = new Set<string>();
  for (const n of d.nodes as Array<Record<string, unknown>>) {
    if (!n || typeof n !== 'object' || !text(n.id) || !text(n.type) || seen.has(n.id as string)) return { ok: false, reason: 'format' };
    seen.add(n.id as string);
  }
  for (const c of d.connections as Array<Record<string, unknown>>) {
    if (!c || typeof c !== 'object' || !['id', 'fromNode', 'fromPin', 'toNode', 'toPin'].every((k) => text(c[k]))) return { ok: false, reason: 'format' };
  }
  const nodes = (d.nodes as SheetNode[]).map((n) => ({ ...n, x: Number.isFinite(n.x) ? n.x : 0, y: Number.isFinite(n.y) ? n.y : 0 }));
  return { ok: true, sheet: { nodes, connections: d.connections as SheetWire[] } };
}

// Live numbers: two decimals, no trailing zeros.
export function liveText(v: unknown): string {
  if (typeof v !== 'number' || !Number.isFinite(v)) return v === null || v === undefined ? '' : String(v);
  return String(Number(v.toFixed(2)));
}

// Zoom: the buttons by 1.1 within 0.3..3, the wheel by 1.05 within 0.2..2.
export const buttonZoom = (scale: number, zoomIn: boolean) => Math.min(3, Math.max(0.3, zoomIn ? scale * 1.1 : scale / 1.1));
export const wheelZoom = (scale: number, zoomIn: boolean) => Math.min(2, Math.max(0.2, zoomIn ? scale * 1.05 : scale / 1.05));

// The overview's bounds: every block plus 2000 units around, or ±1000 about the origin.
export function overviewBounds(sheet: WireSheet): { x: number; y: number; w: number; h: number } {
  if (sheet.nodes.length === 0) return { x: -1000, y: -1000, w: 2000, h: 2000 };
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const n of sheet.nodes) {
    const s = blockSize(n);
    minX = Math.min(minX, n.x);
    minY = Math.min(minY, n.y);
    maxX = Math.max(maxX, n.x + s.w);
    maxY = Math.max(maxY, n.y + s.h);
  }
  return { x: minX - 2000, y: minY - 2000, w: maxX - minX + 4000, h: maxY - minY + 4000 };
}

// The tag picker's types for an IO block.
export const kPickerTypes: Readonly<Record<string, readonly string[]>> = {
  NumericPoint: ['AI', 'AD'],
  BooleanPoint: ['BI', 'DI', 'BD'],
  AnalogWritable: ['AO'],
  DigitalWritable: ['BO', 'DO'],
  AnalogVirtual: ['VA', 'AV'],
  DigitalVirtual: ['VD', 'BV', 'DV'],
};

// The sheet of a page from the wire map, as stored or empty.
export function sheetOf(wireData: Record<string, unknown>, pageId: string): WireSheet {
  const s = wireData?.[pageId] as { nodes?: unknown; connections?: unknown } | undefined;
  return {
    nodes: Array.isArray(s?.nodes) ? (s!.nodes as SheetNode[]) : [],
    connections: Array.isArray(s?.connections) ? (s!.connections as SheetWire[]) : [],
  };
}
