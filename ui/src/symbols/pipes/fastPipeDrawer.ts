// The plain monitoring drawing of the common fittings: a group at the component's place, rotation
// and mirror, with the four strokes of the shaded pipe along the fitting's path at its own pipe
// size and colour, exactly as the edit-mode drawing places them.
import Konva from 'konva';

import type { FastPipeDrawer, FastPipeEntry } from '../../canvas/runtime/fastPipes';
import { fittingStroke, isPathFitting, kPathFittings, pipeColourOf } from './fittingGeometry';
import { kMiterLimit, pipeStrokeLayers } from './pipeStroke';

const num = (value: unknown, fallback: number) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

export function buildFastPipe({ component, width, height, opacity }: FastPipeEntry): Konva.Group {
  const type = String(component.type);
  const group = new Konva.Group({
    name: 'fast-pipe',
    x: num(component.x, 0),
    y: num(component.y, 0),
    rotation: num(component.rotation, 0),
    opacity,
    listening: false,
  });
  group.setAttr('componentId', String(component.id));
  const flipX = component.flipX === true;
  const flipY = component.flipY === true;
  const inner = new Konva.Group({ scaleX: flipX ? -1 : 1, scaleY: flipY ? -1 : 1, offsetX: flipX ? width : 0, offsetY: flipY ? height : 0, listening: false });
  group.add(inner);
  if (!isPathFitting(type)) return group;
  const { d, thickness } = fittingStroke(type, width, height, component.style as Record<string, unknown> | undefined);
  const colour = pipeColourOf(component);
  for (const layer of pipeStrokeLayers(thickness)) {
    inner.add(
      new Konva.Path({
        data: d,
        stroke: layer.colour ?? colour,
        strokeWidth: layer.width,
        lineCap: 'butt',
        lineJoin: 'miter',
        miterLimit: kMiterLimit,
        listening: false,
        perfectDrawEnabled: false,
      }),
    );
  }
  return group;
}

export const fastPipeDrawer: FastPipeDrawer = {
  types: new Set<string>(kPathFittings),
  build: buildFastPipe,
};
