// The shaded pipe stroke along a path, with its flow stroke while running with "flow". Every
// stroke is named "pipe-path": a drag re-routes a connected pipe by setting their data.
import type Konva from 'konva';
import { useRef } from 'react';
import { Path } from 'react-konva';

import { kMiterLimit, kPipeHitWidth, shadedStrokes, showsFlow } from './pipeStroke';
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
  const g = props.gradient;
  const strokes = shadedStrokes(t, flow).map((stroke, i) =>
    stroke.part === 'flow' ? (
      <Path key="flow" ref={flowRef} name="pipe-path pipe-flow" data={d} stroke={stroke.colour} strokeWidth={stroke.width} dash={stroke.dash} lineCap="round" listening={false} perfectDrawEnabled={false} />
    ) : (
      <Path
        key={stroke.part}
        name={stroke.part === 'colour' ? 'pipe-path pipe-colour' : 'pipe-path'}
        data={d}
        stroke={stroke.colour ?? colour}
        strokeWidth={stroke.width}
        dash={dash}
        lineCap="butt"
        lineJoin="miter"
        miterLimit={kMiterLimit}
        listening={i === 0 && props.listening === true}
        hitStrokeWidth={i === 0 ? Math.max(kPipeHitWidth, props.hitWidth ?? 0) : undefined}
        perfectDrawEnabled={false}
        strokeLinearGradientStartPoint={g && stroke.part === 'colour' ? { x: g.x0, y: 0 } : undefined}
        strokeLinearGradientEndPoint={g && stroke.part === 'colour' ? { x: g.x1, y: 0 } : undefined}
        strokeLinearGradientColorStops={g && stroke.part === 'colour' ? [0, g.start, 1, g.end] : undefined}
      />
    ),
  );
  return <>{strokes}</>;
}
