// The worker's drawing of one frame from the records and side tables.
import { kPipeColour, kPipeShare, overlayBridgePath, reducerShape } from '../model/pipeGeometry';
import { cssOf } from './colours';
import { isBasicKind, kRecordFloats, RenderKind, Slot } from './renderKinds';
import type { RenderScene } from './renderScene';
import type { ArrowEntry, CardEntry, LineEntry, PipeEntry, TableEntry, TextEntry } from './sceneTables';

type Ctx = OffscreenCanvasRenderingContext2D | CanvasRenderingContext2D;

// On while floor(now / 500) is even.
export function blinkOn(now: number): boolean {
  return Math.floor(now / 500) % 2 === 0;
}

interface Paint {
  fill: string | undefined;
  stroke: string | undefined;
  strokeWidth: number;
  strokeAlpha: number;
  strokeColourOnly: string;
}

// Canvas colour texts by their channels, so a frame allocates none per record.
const kCss = new Map<number, string>();

function css(r: number, g: number, b: number, a: number): string {
  const key = ((Math.trunc(r * 255) & 255) * 16777216 + (Math.trunc(g * 255) & 255) * 65536 + (Math.trunc(b * 255) & 255) * 256 + Math.round(a * 255)) >>> 0;
  let text = kCss.get(key);
  if (text === undefined) {
    if (kCss.size >= 4096) kCss.clear();
    text = cssOf(r, g, b, a);
    kCss.set(key, text);
  }
  return text;
}

// One paint, refilled for each record.
const paint: Paint = { fill: undefined, stroke: undefined, strokeWidth: 0, strokeAlpha: 0, strokeColourOnly: '' };

function paintOf(v: Float32Array, b: number): Paint {
  const fillA = v[b + Slot.fillA]!;
  const strokeA = v[b + Slot.strokeA]!;
  paint.fill = fillA > 0 ? css(v[b + Slot.fillR]!, v[b + Slot.fillG]!, v[b + Slot.fillB]!, fillA) : undefined;
  paint.stroke = strokeA > 0 ? css(v[b + Slot.strokeR]!, v[b + Slot.strokeG]!, v[b + Slot.strokeB]!, strokeA) : undefined;
  paint.strokeWidth = v[b + Slot.strokeWidth]!;
  paint.strokeAlpha = strokeA;
  paint.strokeColourOnly = paint.stroke ?? css(v[b + Slot.strokeR]!, v[b + Slot.strokeG]!, v[b + Slot.strokeB]!, 1);
  return paint;
}

function roundRect(ctx: Ctx, w: number, h: number, r: number | number[]): void {
  if ((typeof r === 'number' && r <= 0) || typeof ctx.roundRect !== 'function') ctx.rect(0, 0, w, h);
  else ctx.roundRect(0, 0, w, h, r);
}

function fillAndStroke(ctx: Ctx, p: Paint, path?: Path2D): void {
  if (p.fill) {
    ctx.fillStyle = p.fill;
    if (path) ctx.fill(path);
    else ctx.fill();
  }
  if (p.stroke && p.strokeWidth > 0) {
    ctx.strokeStyle = p.stroke;
    ctx.lineWidth = p.strokeWidth;
    if (path) ctx.stroke(path);
    else ctx.stroke();
  }
}

function drawBasic(ctx: Ctx, scene: RenderScene, i: number, kind: number, w: number, h: number, p: Paint): void {
  if (!p.fill && !(p.stroke && p.strokeWidth > 0)) return;
  ctx.beginPath();
  const shape = scene.tables.shapes.get(i);
  if (kind === RenderKind.Rect) ctx.rect(0, 0, w, h);
  else if (kind === RenderKind.RoundRect) roundRect(ctx, w, h, shape?.cornerRadius ?? 0);
  else if (kind === RenderKind.Card) roundRect(ctx, w, h, scene.tables.cards.get(i)?.cornerRadius ?? 12);
  else if (kind === RenderKind.ShapeCircle || kind === RenderKind.Ellipse) {
    // Inside its box as the edit drawing places it.
    const rx = shape && shape.rx > 0 ? shape.rx : w / 2;
    const ry = shape && shape.ry > 0 ? shape.ry : h / 2;
    ctx.ellipse(w / 2, h / 2, rx, ry, 0, 0, Math.PI * 2);
  } else ctx.arc(0, 0, Math.max(0, w), 0, Math.PI * 2);
  fillAndStroke(ctx, p);
}

function drawCardHeader(ctx: Ctx, card: CardEntry, w: number, p: Paint): void {
  if (!card.useHeader || card.title === '') return;
  const header = Math.max(40, card.titleFontSize + 24);
  ctx.beginPath();
  roundRect(ctx, w, header, [card.cornerRadius, card.cornerRadius, 0, 0]);
  ctx.fillStyle = 'rgba(241, 245, 249, 0.15)';
  ctx.fill();
  ctx.beginPath();
  ctx.moveTo(0, header);
  ctx.lineTo(w, header);
  ctx.lineWidth = 1;
  ctx.strokeStyle = p.stroke && p.strokeAlpha >= 0.1 ? p.stroke : 'rgba(203, 213, 225, 0.2)';
  ctx.stroke();
  ctx.fillStyle = card.titleColor;
  ctx.font = `bold ${card.titleFontSize}px sans-serif`;
  ctx.textBaseline = 'middle';
  ctx.textAlign = card.align === 'center' ? 'center' : card.align === 'right' ? 'right' : 'left';
  ctx.fillText(card.title, card.align === 'center' ? w / 2 : card.align === 'right' ? w - 20 : 20, header / 2);
}

function drawTable(ctx: Ctx, t: TableEntry, w: number, h: number, p: Paint): void {
  const rows = Math.max(1, t.rows);
  const cols = Math.max(1, t.cols);
  const cw = w / cols;
  const ch = h / rows;
  if (p.fill) {
    ctx.fillStyle = p.fill;
    ctx.fillRect(0, 0, w, h);
  }
  if (p.stroke) {
    ctx.strokeStyle = p.stroke;
    ctx.lineWidth = p.strokeWidth > 0 ? p.strokeWidth : 1;
    ctx.strokeRect(0, 0, w, h);
  }
  ctx.beginPath();
  for (let r = 1; r < rows; r++) {
    ctx.moveTo(0, r * ch);
    ctx.lineTo(w, r * ch);
  }
  for (let c = 1; c < cols; c++) {
    ctx.moveTo(c * cw, 0);
    ctx.lineTo(c * cw, h);
  }
  ctx.lineWidth = 1;
  ctx.strokeStyle = p.stroke ?? 'rgba(203, 213, 225, 0.4)';
  ctx.stroke();
  ctx.fillStyle = t.textColor;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  for (let r = 0; r < rows; r++) {
    ctx.font = `${r === 0 ? 'bold ' : ''}${t.fontSize}px sans-serif`;
    for (let c = 0; c < cols; c++) {
      const cell = t.cells[`${r}_${c}`];
      const shown = cell?.displayValue ?? cell?.value;
      if (shown === undefined || shown === null) continue;
      ctx.fillText(String(shown), c * cw + cw / 2, r * ch + ch / 2);
    }
  }
}

function drawArrow(ctx: Ctx, a: ArrowEntry | undefined, w: number, h: number, p: Paint, flag: boolean, now: number): void {
  const width = p.strokeWidth > 0 ? p.strokeWidth : 2;
  ctx.strokeStyle = p.strokeColourOnly;
  ctx.fillStyle = p.strokeColourOnly;
  ctx.lineWidth = width;
  ctx.beginPath();
  if (a?.animType === 'flow' && flag) {
    ctx.setLineDash([5, 5]);
    ctx.lineDashOffset = a.flowDirection < 0 ? now / 50 : -now / 50;
  }
  ctx.moveTo(0, h / 2);
  ctx.lineTo(w, h / 2);
  ctx.stroke();
  ctx.setLineDash([]);
  const f = a?.headSize === 'small' ? 1.5 : a?.headSize === 'large' ? 5 : 3;
  const L = width * f;
  const S = width * 0.65 * f;
  const head = (mirror: boolean) => {
    const x = (v: number) => (mirror ? w - v : v);
    ctx.beginPath();
    if (a?.headStyle === 'open') {
      ctx.moveTo(x(w - L), h / 2 - S);
      ctx.lineTo(x(w), h / 2);
      ctx.lineTo(x(w - L), h / 2 + S);
      ctx.stroke();
    } else {
      ctx.moveTo(x(w), h / 2);
      ctx.lineTo(x(w - L + S), h / 2 - S);
      ctx.lineTo(x(w - L), h / 2);
      ctx.lineTo(x(w - L + S), h / 2 + S);
      ctx.closePath();
      ctx.fill();
    }
  };
  head(false);
  if (a?.doubleArrow) head(true);
}

function strokePipe(ctx: Ctx, path: Path2D, size: number, colour: string): void {
  ctx.lineCap = 'round';
  ctx.lineJoin = 'round';
  for (const [style, width] of [['rgba(0,0,0,0.5)', size], [colour, 0.8 * size], ['rgba(255,255,255,0.4)', 0.3 * size]] as const) {
    ctx.strokeStyle = style;
    ctx.lineWidth = width;
    ctx.stroke(path);
  }
}

function drawReducer(ctx: Ctx, pipe: PipeEntry, w: number, h: number, colour: string): void {
  const k = pipe.pipeSize > 0 ? pipe.pipeSize / (kPipeShare * Math.min(w, h)) : 1;
  const shape = reducerShape(w, h, k);
  const big = shape.wide;
  const small = shape.narrow;
  const bigTop = (h - big) / 2;
  const smallTop = (h - small) / 2;
  ctx.beginPath();
  for (const section of shape.sections) {
    ctx.moveTo(section[0]!, section[1]!);
    for (let i = 2; i + 1 < section.length; i += 2) ctx.lineTo(section[i]!, section[i + 1]!);
    ctx.closePath();
  }
  ctx.fillStyle = colour;
  ctx.fill();
  ctx.strokeStyle = 'rgba(0,0,0,0.5)';
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.fillStyle = 'rgba(255,255,255,0.4)';
  ctx.fillRect(0, bigTop + 0.35 * big, 0.4 * w, 0.25 * big);
  ctx.fillRect(0.6 * w, smallTop + 0.35 * small, 0.4 * w, 0.25 * small);
}

function drawPipe(ctx: Ctx, pipe: PipeEntry | undefined, w: number, h: number, p: Paint): void {
  if (!pipe) return;
  const colour = p.fill ?? kPipeColour;
  if (pipe.type === 'PipeReducer') return drawReducer(ctx, pipe, w, h, colour);
  if (pipe.type === 'PipeBridge') {
    if (typeof Path2D !== 'undefined') strokePipe(ctx, new Path2D(overlayBridgePath(w, h, pipe.pipeSize)), pipe.pipeSize, colour);
    return;
  }
  if (pipe.path) strokePipe(ctx, pipe.path, pipe.pipeSize, colour);
}

function drawLine(ctx: Ctx, line: LineEntry | undefined, w: number, h: number, p: Paint): void {
  const points = line && line.points.length >= 4 ? line.points : [0, 0, w, h];
  ctx.beginPath();
  ctx.moveTo(points[0]!, points[1]!);
  for (let k = 2; k + 1 < points.length; k += 2) ctx.lineTo(points[k]!, points[k + 1]!);
  if (line && line.dash.length > 0) ctx.setLineDash(line.dash);
  ctx.strokeStyle = p.stroke ?? '#000000';
  ctx.lineWidth = p.strokeWidth > 0 ? p.strokeWidth : 1;
  ctx.lineCap = 'round';
  ctx.lineJoin = 'round';
  ctx.globalAlpha = line?.opacity ?? 1;
  ctx.stroke();
}

const kShifts = new Map<string, number>();

function baselineShift(ctx: Ctx, font: string): number {
  let shift = kShifts.get(font);
  if (shift === undefined) {
    const m = ctx.measureText('M');
    shift = ((m.fontBoundingBoxAscent ?? m.actualBoundingBoxAscent) - (m.fontBoundingBoxDescent ?? m.actualBoundingBoxDescent)) / 2;
    if (kShifts.size > 200) kShifts.clear();
    kShifts.set(font, shift);
  }
  return shift;
}

function drawText(ctx: Ctx, t: TextEntry | undefined, w: number, h: number, p: Paint): void {
  if (p.fill || (p.stroke && p.strokeWidth > 0)) {
    ctx.beginPath();
    roundRect(ctx, w, h, t?.cornerRadius ?? 0);
    fillAndStroke(ctx, p);
  }
  if (!t) return;
  if (t.shown === undefined || t.shownFor !== t.displayValue) {
    t.shown = t.unit ? `${String(t.displayValue)} ${t.unit}` : String(t.displayValue);
    t.shownFor = t.displayValue;
  }
  const shown = t.shown;
  ctx.fillStyle = t.textColor;
  const font = (t.font ??= `${t.fontWeight} ${t.fontSize}px ${t.fontFamily}`);
  ctx.font = font;
  // Centred on the font's box as the edit drawing centres a line: the alphabetic baseline moved
  // by half of the ascent less the descent.
  ctx.textBaseline = 'alphabetic';
  ctx.textAlign = t.textAlign === 'left' ? 'left' : t.textAlign === 'right' ? 'right' : 'center';
  ctx.fillText(shown, t.textAlign === 'left' ? 4 : t.textAlign === 'right' ? w - 4 : w / 2, h / 2 + baselineShift(ctx, font));
}

// scale: the device pixel ratio the canvas is drawn at.
export function drawRecords(ctx: Ctx, scene: RenderScene, view: Float32Array, count: number, now: number): void {
  const on = blinkOn(now);
  for (let i = 0; i < count; i++) {
    const b = i * kRecordFloats;
    const flag = view[b + Slot.flag] === 1;
    if (flag && !on) continue;
    const kind = view[b + Slot.kind]!;
    const w = view[b + Slot.w]!;
    const h = view[b + Slot.h]!;
    const rotation = view[b + Slot.rotation]!;
    const p = paintOf(view, b);
    ctx.save();
    ctx.translate(view[b + Slot.x]!, view[b + Slot.y]!);
    if (rotation !== 0) ctx.rotate((rotation * Math.PI) / 180);
    if (isBasicKind(kind)) {
      drawBasic(ctx, scene, i, kind, w, h, p);
      const card = kind === RenderKind.Card ? scene.tables.cards.get(i) : undefined;
      if (card) drawCardHeader(ctx, card, w, p);
    } else if (kind === RenderKind.Image) {
      const bitmap = scene.tables.images.get(i)?.bitmap;
      if (bitmap) {
        ctx.globalAlpha = view[b + Slot.fillA]! > 0 ? view[b + Slot.fillA]! : 1;
        ctx.drawImage(bitmap, 0, 0, w, h);
      }
    } else if (kind === RenderKind.Path) {
      const path = scene.tables.paths.get(i)?.path;
      if (path) fillAndStroke(ctx, p, path);
    } else if (kind === RenderKind.Table) {
      const table = scene.tables.tables.get(i);
      if (table) drawTable(ctx, table, w, h, p);
    } else if (kind === RenderKind.Arrow) drawArrow(ctx, scene.tables.arrows.get(i), w, h, p, flag, now);
    else if (kind === RenderKind.Pipe) drawPipe(ctx, scene.tables.pipes.get(i), w, h, p);
    else if (kind === RenderKind.Line) drawLine(ctx, scene.tables.lines.get(i), w, h, p);
    else if (kind === RenderKind.Text) drawText(ctx, scene.tables.texts.get(i), w, h, p);
    ctx.restore();
  }
}
