// The worker's records and side tables: built from the page's input records, then changed only
// by tag values (display texts, lamp and animation colours, blink and flow flags).
import { ColourCache } from './colours';
import { isShapeKind, kRecordFloats, RenderKind, renderKindOf, Slot } from './renderKinds';
import { makePath, num, numbers, parsePath, rec, SideTables, text, type TableCell } from './sceneTables';
import { animationActive, numeric, resolveTag, type GroupedTags } from './tagResolution';
import type { WorkerInput } from './workerRecord';

const kLampOn = '#10b981';
const kLampOff = '#ef4444';
const kLampStroke = '#b91c1c';
const kPipeGrey = '#94a3b8';

function present(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

function firstColour(...values: unknown[]): string | undefined {
  return values.find(present) as string | undefined;
}

export class RenderScene {
  readonly colours: ColourCache;
  readonly tables = new SideTables();
  inputs: WorkerInput[] = [];
  refs: (string | undefined)[] = [];

  constructor(colours = new ColourCache()) {
    this.colours = colours;
  }

  private writeColour(view: Float32Array, base: number, slot: number, colour: string | undefined): void {
    const [r, g, b, a] = this.colours.get(colour);
    view[base + slot] = r;
    view[base + slot + 1] = g;
    view[base + slot + 2] = b;
    view[base + slot + 3] = colour === undefined ? 0 : a;
  }

  // view: the float view over the engine's records, already sized for inputs.length.
  load(inputs: WorkerInput[], view: Float32Array, loadImage?: (index: number, src: string) => void): void {
    this.inputs = inputs;
    this.refs = inputs.map((c) => (present(c.tagSts) ? c.tagSts : present(c.tagVal) ? c.tagVal : undefined));
    this.tables.clear();
    inputs.forEach((c, i) => {
      const base = i * kRecordFloats;
      const kind = renderKindOf(c.type, c.shapeType);
      const pipe = c.type.includes('Pipe');
      view[base + Slot.kind] = kind;
      view[base + Slot.x] = num(c.x, 0);
      view[base + Slot.y] = num(c.y, 0);
      const w = c.type === 'Circle' ? num(c.radius, 20) : num(c.width, 40);
      const h = num(c.height, 40);
      view[base + Slot.w] = w;
      view[base + Slot.h] = h;
      const fill = c.type === 'Lamp' ? firstColour(c.offColor) ?? kLampOff : firstColour(c.fill, c.color, c.bgColor) ?? (pipe ? kPipeGrey : undefined);
      this.writeColour(view, base, Slot.fillR, fill);
      view[base + Slot.rotation] = num(c.rotation, 0);
      view[base + Slot.strokeWidth] = num(c.strokeWidth, num(c.borderWidth, 0));
      const stroke = c.type === 'Lamp' ? firstColour(c.stroke) ?? kLampStroke : firstColour(c.stroke, c.borderColor);
      this.writeColour(view, base, Slot.strokeR, stroke);
      view[base + Slot.flag] = 0;
      this.addEntry(i, kind, c, loadImage);
    });
  }

  private addEntry(i: number, kind: number, c: WorkerInput, loadImage?: (index: number, src: string) => void): void {
    const t = this.tables;
    if (isShapeKind(kind)) {
      t.shapes.set(i, { cornerRadius: num(c.cornerRadius, 0), rx: num(c.rx, (num(c.width, 100) || 100) / 2), ry: num(c.ry, (num(c.height, 100) || 100) / 2) });
    } else if (kind === RenderKind.Card) {
      t.cards.set(i, { title: c.label, titleColor: text(c.textColor, '#ffffff'), titleFontSize: num(c.fontSize, 16), align: text(c.textAlign, 'left'), cornerRadius: num(c.cornerRadius, 12), useHeader: c.useHeader !== false });
    } else if (kind === RenderKind.Table) {
      const config = rec(c.config);
      const cells: Record<string, TableCell> = {};
      for (const [key, cell] of Object.entries(rec(config.cells))) cells[key] = { ...rec(cell) };
      t.tables.set(i, { rows: num(config.rows, 4), cols: num(config.cols, 3), cells, textColor: text(c.textColor, '#000000'), fontSize: num(c.fontSize, 14) });
    } else if (kind === RenderKind.Arrow) {
      t.arrows.set(i, { headSize: text(c.arrowHeadSize, 'medium'), headStyle: text(c.arrowHeadStyle, 'filled'), doubleArrow: c.doubleArrow === true, flowDirection: num(c.flowDirection, 1), animType: c.anim?.type });
    } else if (kind === RenderKind.Pipe) {
      const pathData = c.pipePathData ?? '';
      t.pipes.set(i, { type: c.type, pipeSize: c.pipeSize === 0 ? 20 : c.pipeSize, pathData, path: makePath(pathData), animType: c.anim?.type ?? 'none', flowDirection: num(c.flowDirection, 1) });
    } else if (kind === RenderKind.Line) {
      t.lines.set(i, { points: numbers(c.points), dash: numbers(c.dash), opacity: num(c.opacity, 1) });
    } else if (kind === RenderKind.Text) {
      t.texts.set(i, {
        type: c.type,
        label: c.label,
        unit: typeof c.unit === 'string' ? c.unit : '',
        fontSize: num(c.fontSize, 14),
        textColor: text(c.textColor, '#000000'),
        fontFamily: text(c.fontFamily, 'sans-serif'),
        fontWeight: text(c.fontWeight, 'normal'),
        textAlign: text(c.textAlign, 'center'),
        decimals: c.decimals ?? 1,
        displayValue: c.label,
        isTagBinding: present(c.tagSts) || present(c.tagVal),
        cornerRadius: num(c.cornerRadius, 0),
      });
    } else if (kind === RenderKind.Image) {
      const src = typeof c.src === 'string' ? c.src : '';
      t.images.set(i, { src, bitmap: undefined });
      if (src !== '') loadImage?.(i, src);
    } else if (kind === RenderKind.Path) {
      const data = typeof c.data === 'string' ? c.data : '';
      t.paths.set(i, { commands: parsePath(data), path: makePath(data) });
    }
  }

  // Whether the record's fill changed.
  private setFill(view: Float32Array, base: number, colour: string | undefined): boolean {
    const [r, g, b, a] = this.colours.get(colour);
    // Alpha too: a colour that changes only its alpha must show.
    if (view[base + Slot.fillR] === Math.fround(r) && view[base + Slot.fillG] === Math.fround(g) && view[base + Slot.fillB] === Math.fround(b) && view[base + Slot.fillA] === Math.fround(colour ? a : 0)) return false;
    view[base + Slot.fillR] = r;
    view[base + Slot.fillG] = g;
    view[base + Slot.fillB] = b;
    view[base + Slot.fillA] = colour ? a : 0;
    return true;
  }

  private setFlag(view: Float32Array, base: number, on: boolean): boolean {
    const flag = on ? 1 : 0;
    if (view[base + Slot.flag] === flag) return false;
    view[base + Slot.flag] = flag;
    return true;
  }

  // Answers whether anything the drawing shows changed, so an unchanged map costs no redraw.
  applyTags(map: GroupedTags, view: Float32Array): boolean {
    const count = Math.min(this.inputs.length, view.length / kRecordFloats);
    let changed = false;
    for (const [, table] of this.tables.tables) {
      for (const cell of Object.values(table.cells)) {
        if (!cell.isTagBinding || typeof cell.tagId !== 'string' || cell.tagId === '') continue;
        const entry = resolveTag(cell.tagId, map);
        if (entry && cell.displayValue !== entry.value) {
          cell.displayValue = entry.value;
          changed = true;
        }
      }
    }
    for (let i = 0; i < count; i++) {
      const ref = this.refs[i];
      if (ref === undefined) continue;
      const c = this.inputs[i]!;
      const kind = view[i * kRecordFloats + Slot.kind];
      if (kind === RenderKind.Table) continue;
      const textEntry = this.tables.texts.get(i);
      if (textEntry) {
        if (!textEntry.isTagBinding || (c.type !== 'ValueBox' && c.type !== 'Text' && c.type !== 'SymbolText')) continue;
        const entry = resolveTag(ref, map);
        if (!entry) continue;
        const n = typeof entry.value === 'number' ? entry.value : typeof entry.value === 'string' && entry.value.trim() !== '' ? Number(entry.value) : NaN;
        const shown = Number.isFinite(n) ? n.toFixed(decimalsOf(textEntry.decimals)) : entry.value;
        if (textEntry.displayValue !== shown) {
          textEntry.displayValue = shown;
          changed = true;
        }
        continue;
      }
      if (this.applyValue(i, c, numeric(resolveTag(ref, map)?.value), view)) changed = true;
    }
    return changed;
  }

  private applyValue(i: number, c: WorkerInput, d: number, view: Float32Array): boolean {
    const base = i * kRecordFloats;
    if (c.type === 'Lamp') return this.setFill(view, base, d > 0 ? firstColour(c.onColor) ?? kLampOn : firstColour(c.offColor) ?? kLampOff);
    const anim = c.anim;
    if (!anim || !present(anim.type) || anim.type === 'none') return false;
    const active = animationActive(d, anim.onState, anim.onValue);
    let changed = false;
    if (c.type === 'Arrow' && this.setFlag(view, base, active)) changed = true;
    if (anim.type === 'color' && present(anim.color) && this.setFill(view, base, active ? anim.color : firstColour(c.fill, c.color, c.bgColor))) changed = true;
    if (anim.type === 'blink' && this.setFlag(view, base, active)) changed = true;
    return changed;
  }

  // What keeps the drawing moving with no new value: a flowing arrow every frame, a blink at
  // each 500 ms phase, nothing otherwise.
  motion(view: Float32Array, count: number): 'flow' | 'blink' | 'none' {
    let blink = false;
    for (let i = 0; i < count; i++) {
      if (view[i * kRecordFloats + Slot.flag] !== 1) continue;
      if (this.tables.arrows.get(i)?.animType === 'flow') return 'flow';
      blink = true;
    }
    return blink ? 'blink' : 'none';
  }
}

// The number of decimals a text shows: 1 when absent, else the given whole number (0..10).
export function decimalsOf(value: unknown): number {
  if (value === undefined || value === null || value === '') return 1;
  const n = Number(value);
  return Number.isFinite(n) && n >= 0 ? Math.min(Math.trunc(n), 10) : 1;
}
