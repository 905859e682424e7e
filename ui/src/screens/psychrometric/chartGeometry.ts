// The chart's drawing: scales, curves, the clip under saturation, labels and the hover read-out,
// all in the 820 x 540 units of the SVG.
import { enthalpy, humidityOnEnthalpy, humidityRatio, relativeHumidity } from './psychrometrics';

export const kChart = { width: 820, height: 540, left: 55, right: 60, top: 40, bottom: 45, tMin: -10, tMax: 45, xMax: 28 } as const;
export const kPlotWidth = kChart.width - kChart.left - kChart.right;
export const kPlotHeight = kChart.height - kChart.top - kChart.bottom;

export interface Point {
  px: number;
  py: number;
}

export function toPx(t: number): number {
  return kChart.left + ((t - kChart.tMin) / (kChart.tMax - kChart.tMin)) * kPlotWidth;
}

export function toPy(x: number): number {
  return kChart.top + kPlotHeight - (x / kChart.xMax) * kPlotHeight;
}

export function fromPx(px: number): number {
  return kChart.tMin + ((px - kChart.left) / kPlotWidth) * (kChart.tMax - kChart.tMin);
}

export function fromPy(py: number): number {
  return ((kChart.top + kPlotHeight - py) / kPlotHeight) * kChart.xMax;
}

export function insidePlot(px: number, py: number): boolean {
  return px >= kChart.left && px <= kChart.left + kPlotWidth && py >= kChart.top && py <= kChart.top + kPlotHeight;
}

function steps(from: number, to: number, step: number): number[] {
  const out: number[] = [];
  const n = Math.round((to - from) / step);
  for (let i = 0; i <= n; i++) out.push(from + i * step);
  return out;
}

export const saturationX = (t: number) => humidityRatio(t, 100);

// The saturation line where it lies inside the plot.
export function saturationCurve(): Point[] {
  return steps(kChart.tMin, kChart.tMax, 0.5)
    .filter((t) => saturationX(t) <= kChart.xMax)
    .map((t) => ({ px: toPx(t), py: toPy(saturationX(t)) }));
}

// The area under saturation, capped at the top of the plot: everything else is clipped to it.
export function clipPolygon(): Point[] {
  const top = steps(kChart.tMin, kChart.tMax, 0.5).map((t) => ({ px: toPx(t), py: toPy(Math.min(saturationX(t), kChart.xMax)) }));
  return [{ px: toPx(kChart.tMin), py: toPy(0) }, ...top, { px: toPx(kChart.tMax), py: toPy(0) }];
}

export const kRhCurves = [10, 20, 40, 60, 80] as const;
export const kRhLabels = [20, 40, 60, 80] as const;
export const kRhLabelTemp = 25;
export const kSaturationLabelTemp = 12;

export function rhCurve(rh: number): Point[] {
  return steps(kChart.tMin, kChart.tMax, 0.5)
    .map((t) => ({ t, x: humidityRatio(t, rh) }))
    .filter((p) => p.x >= 0 && p.x <= kChart.xMax)
    .map((p) => ({ px: toPx(p.t), py: toPy(p.x) }));
}

export const kEnthalpyLines = steps(0, 100, 10);

export function enthalpyLine(h: number): Point[] {
  return steps(kChart.tMin, kChart.tMax, 1)
    .map((t) => ({ t, x: humidityOnEnthalpy(h, t) }))
    .filter((p) => p.x >= 0)
    .map((p) => ({ px: toPx(p.t), py: toPy(p.x) }));
}

export interface Label extends Point {
  text: string;
}

// "h=…" where the saturation line first reaches the enthalpy, only when that point is in the plot.
export function enthalpyLabels(): Label[] {
  const labels: Label[] = [];
  for (let h = 10; h <= 90; h += 10) {
    for (const t of steps(kChart.tMin, kChart.tMax, 0.1)) {
      const x = saturationX(t);
      if (enthalpy(t, x) >= h) {
        const point = { px: toPx(t), py: toPy(x) };
        if (insidePlot(point.px, point.py)) labels.push({ ...point, text: `h=${h}` });
        break;
      }
    }
  }
  return labels;
}

export const kTempTicks = steps(kChart.tMin, kChart.tMax, 5);
export const kHumidityGrid = steps(0, kChart.xMax, 2);
export const kHumidityTicks = steps(0, kChart.xMax, 4);

export interface HoverReading {
  t: number;
  rh: number;
  x: number;
  h: number;
}

// The air at the pointer; above saturation it is read on the saturation line.
export function hoverReading(px: number, py: number): HoverReading {
  const t = fromPx(px);
  const x = Math.min(Math.max(0, fromPy(py)), saturationX(t));
  return { t, x, rh: relativeHumidity(t, x), h: enthalpy(t, x) };
}

export const kHoverBox = { width: 170, height: 92, gap: 12 } as const;

// The box sits right of and below the pointer, and flips to the other side near the right or top edge.
export function hoverBoxOrigin(px: number, py: number): Point {
  const right = px + kHoverBox.gap + kHoverBox.width > kChart.left + kPlotWidth;
  const high = py - kHoverBox.gap - kHoverBox.height < kChart.top;
  return {
    px: right ? px - kHoverBox.gap - kHoverBox.width : px + kHoverBox.gap,
    py: high ? py + kHoverBox.gap : py - kHoverBox.gap - kHoverBox.height,
  };
}

export function pointsText(points: readonly Point[]): string {
  return points.map((p) => `${p.px.toFixed(1)},${p.py.toFixed(1)}`).join(' ');
}
