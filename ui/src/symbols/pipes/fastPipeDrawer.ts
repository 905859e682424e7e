// The plain monitoring drawing of the common fittings: one node per fitting at the component's
// place, rotation and mirror (as the edit-mode item places its drawing), stroking the fitting's
// path at its own pipe size and colour with the four strokes of the shaded pipe. One node with a
// native path instead of a group of four path nodes keeps a page of thousands cheap to build.
import Konva from 'konva';

import { fittingStroke, isPathFitting, kPathFittings, pipeColourOf } from '../../canvas/model/pipeGeometry';
import type { FastPipeDrawer, FastPipeEntry } from '../../canvas/runtime/fastPipes';
import { kMiterLimit, pipeStrokeLayers, type StrokeLayer } from './pipeStroke';

const num = (value: unknown, fallback: number) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

// Fittings of one size share their path.
const paths = new Map<string, Path2D>();
function nativePath(d: string): Path2D {
  let path = paths.get(d);
  if (!path) {
    if (paths.size > 4096) paths.clear();
    path = new Path2D(d);
    paths.set(d, path);
  }
  return path;
}

export interface FastStroke extends StrokeLayer {
  colour: string;
}

export function buildFastPipe({ component, width, height, opacity }: FastPipeEntry): Konva.Shape {
  const type = String(component.type);
  const flipX = component.flipX === true;
  const flipY = component.flipY === true;
  const fitting = isPathFitting(type) ? fittingStroke(type, width, height, component.style as Record<string, unknown> | undefined) : undefined;
  const colour = pipeColourOf(component);
  const strokes: FastStroke[] = fitting ? pipeStrokeLayers(fitting.thickness).map((l) => ({ colour: l.colour ?? colour, width: l.width })) : [];
  const d = fitting?.d ?? '';
  const shape = new Konva.Shape({
    name: 'fast-pipe',
    x: num(component.x, 0),
    y: num(component.y, 0),
    rotation: num(component.rotation, 0),
    // The mirror about the box, as the edit-mode item's inner group.
    scaleX: flipX ? -1 : 1,
    scaleY: flipY ? -1 : 1,
    offsetX: flipX ? width : 0,
    offsetY: flipY ? height : 0,
    width,
    height,
    opacity,
    listening: false,
    perfectDrawEnabled: false,
    sceneFunc: (context) => {
      if (d === '') return;
      const ctx = (context as unknown as { _context: CanvasRenderingContext2D })._context;
      const path = nativePath(d);
      ctx.lineCap = 'butt';
      ctx.lineJoin = 'miter';
      ctx.miterLimit = kMiterLimit;
      for (const s of strokes) {
        ctx.strokeStyle = s.colour;
        ctx.lineWidth = s.width;
        ctx.stroke(path);
      }
    },
  });
  shape.setAttr('componentId', String(component.id));
  shape.setAttr('pipeData', d);
  shape.setAttr('pipeStrokes', strokes);
  return shape;
}

export const fastPipeDrawer: FastPipeDrawer = {
  types: new Set<string>(kPathFittings),
  build: buildFastPipe,
};
