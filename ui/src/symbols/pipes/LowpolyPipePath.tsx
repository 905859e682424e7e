// The shaded pipe stroke along a path, with its flow stroke while running with "flow". Every
// stroke is named "pipe-path": a drag re-routes a connected pipe by setting their data.
import type Konva from 'konva';
import { useRef } from 'react';
import { Path } from 'react-konva';

import { flowStroke, kFlowInsertAt, kMiterLimit, kPipeHitWidth, pipeStrokeLayers, showsFlow } from './pipeStroke';
import { useFlowOffset } from './useFlowOffset';

export interface LowpolyPipePathProps {
  d: string;
  thickness: number;
  colour: string;
  dash?: number[];
  running?: boolean;
  animation?: string;
  flowDirection?: string;
  // The colour stroke as a horizontal gradient over [x0, x1].
  gradient?: { x0: number; x1: number; start: string; end: string };
  listening?: boolean;
  hitWidth?: number;
}

export function LowpolyPipePath(props: LowpolyPipePathProps) {
  const { d, thickness: t, colour, dash } = props;
  const flowRef = useRef<Konva.Path>(null);
  const flow = showsFlow(props.running === true, props.animation ?? 'none');
  useFlowOffset(flowRef, flow, props.flowDirection ?? 'forward', t);
  const layers = pipeStrokeLayers(t);
  const g = props.gradient;
  const strokes = layers.map((layer, i) => (
    <Path
      key={i}
      name={layer.colour === undefined ? 'pipe-path pipe-colour' : 'pipe-path'}
      data={d}
      stroke={layer.colour ?? colour}
      strokeWidth={layer.width}
      dash={dash}
      lineCap="butt"
      lineJoin="miter"
      miterLimit={kMiterLimit}
      listening={i === 0 && props.listening === true}
      hitStrokeWidth={i === 0 ? Math.max(kPipeHitWidth, props.hitWidth ?? 0) : undefined}
      perfectDrawEnabled={false}
      strokeLinearGradientStartPoint={g && layer.colour === undefined ? { x: g.x0, y: 0 } : undefined}
      strokeLinearGradientEndPoint={g && layer.colour === undefined ? { x: g.x1, y: 0 } : undefined}
      strokeLinearGradientColorStops={g && layer.colour === undefined ? [0, g.start, 1, g.end] : undefined}
    />
  ));
  if (flow) {
    const f = flowStroke(t);
    strokes.splice(
      kFlowInsertAt,
      0,
      <Path key="flow" ref={flowRef} name="pipe-path pipe-flow" data={d} stroke={f.colour} strokeWidth={f.width} dash={f.dash} lineCap="round" listening={false} perfectDrawEnabled={false} />,
    );
  }
  return <>{strokes}</>;
}
