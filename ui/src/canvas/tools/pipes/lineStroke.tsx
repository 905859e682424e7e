// The stroke of pipes and arrows. Until the symbol library's animated path helpers take over
// (through setLineStrokeDrawer), they are one plain path, dashed by their line type. A drawer
// names its path nodes "pipe-path": a drag re-routes a connected pipe by setting their data.
import type { ReactNode } from 'react';
import { Path } from 'react-konva';

import type { Gradient } from './lineStyle';
import type { Box } from './routing';

export interface LineStrokeInputs {
  kind: 'pipe' | 'arrow';
  d: string;
  box: Box;
  colour: string;
  width: number;
  dash: number[] | undefined;
  gradient: Gradient | undefined;
  // Pipes: the main value runs; arrows: active.
  running: boolean;
  animation: string;
  speed: number;
  flowDirection: string;
  // The stroke takes the pointer itself when no box does (connected pipes).
  hitWidth?: number;
  style: Record<string, unknown>;
}

export type LineStrokeDrawer = (inputs: LineStrokeInputs) => ReactNode;

export const plainLineStroke: LineStrokeDrawer = (s) => (
  <Path
    name="pipe-path"
    data={s.d}
    stroke={s.colour}
    strokeWidth={s.width}
    dash={s.dash}
    lineJoin="round"
    listening={s.hitWidth !== undefined}
    hitStrokeWidth={s.hitWidth ?? 'auto'}
    strokeLinearGradientStartPoint={s.gradient ? { x: s.box.x, y: 0 } : undefined}
    strokeLinearGradientEndPoint={s.gradient ? { x: s.box.x + s.box.width, y: 0 } : undefined}
    strokeLinearGradientColorStops={s.gradient ? [0, s.gradient.start, 1, s.gradient.end] : undefined}
  />
);

let drawer: LineStrokeDrawer = plainLineStroke;

export function setLineStrokeDrawer(next: LineStrokeDrawer | undefined): void {
  drawer = next ?? plainLineStroke;
}

export function drawLineStroke(inputs: LineStrokeInputs): ReactNode {
  return drawer(inputs);
}
