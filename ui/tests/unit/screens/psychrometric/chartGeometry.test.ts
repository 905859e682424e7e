import { describe, expect, it } from 'vitest';

import {
  clipPolygon,
  enthalpyLabels,
  enthalpyLine,
  hoverBoxOrigin,
  hoverReading,
  insidePlot,
  kHoverBox,
  rhCurve,
  saturationCurve,
  saturationX,
  toPx,
  toPy,
} from '../../../../src/screens/psychrometric/chartGeometry';

describe('chart geometry', () => {
  it.each([
    [-10, 55],
    [45, 760],
    [17.5, 407.5],
  ])('T %s °C at x %s', (t, px) => expect(toPx(t)).toBeCloseTo(px, 9));
  it.each([
    [0, 495],
    [28, 40],
    [14, 267.5],
  ])('x %s g/kg at y %s', (x, py) => expect(toPy(x)).toBeCloseTo(py, 9));

  it('the saturation curve stops at the top of the plot; the clip area is capped there', () => {
    const curve = saturationCurve();
    expect(curve[0]!.px).toBeCloseTo(55, 9);
    expect(Math.min(...curve.map((p) => p.py))).toBeGreaterThanOrEqual(40);
    const clip = clipPolygon();
    expect(clip).toHaveLength(2 + 111);
    expect(Math.min(...clip.map((p) => p.py))).toBeCloseTo(40, 9);
  });

  it('humidity curves keep only points within 0 … 28 g/kg', () => {
    const c = rhCurve(80);
    expect(c.length).toBeLessThan(111);
    expect(c.every((p) => p.py >= 40 - 1e-9 && p.py <= 495)).toBe(true);
    expect(rhCurve(10)).toHaveLength(111);
  });

  it('enthalpy lines keep points with x ≥ 0 and labels stay in the plot', () => {
    expect(enthalpyLine(0).every((p) => p.py <= 495 + 1e-9)).toBe(true);
    expect(enthalpyLine(0).length).toBeLessThan(56);
    const labels = enthalpyLabels();
    expect(labels.map((l) => l.text)).toEqual(['h=10', 'h=20', 'h=30', 'h=40', 'h=50', 'h=60', 'h=70', 'h=80', 'h=90']);
    expect(labels.every((l) => insidePlot(l.px, l.py))).toBe(true);
  });

  it('the hover reading is held at saturation', () => {
    const r = hoverReading(toPx(10), toPy(20));
    expect(r.t).toBeCloseTo(10, 9);
    expect(r.x).toBeCloseTo(saturationX(10), 9);
    expect(r.rh).toBeCloseTo(100, 6);
    const below = hoverReading(toPx(20), toPy(7.26));
    expect(below.rh).toBeCloseTo(50, 1);
    expect(below.h).toBeCloseTo(38.55, 1);
  });

  it.each([
    [300, 300, 312, 300 - 12 - kHoverBox.height],
    [750, 300, 750 - 12 - kHoverBox.width, 300 - 12 - kHoverBox.height], // right edge
    [300, 60, 312, 72], // top edge
  ])('hover box at (%s, %s) starts at (%s, %s)', (px, py, bx, by) => {
    expect(hoverBoxOrigin(px, py)).toEqual({ px: bx, py: by });
  });
});
