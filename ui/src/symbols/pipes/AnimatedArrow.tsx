// The arrow symbol: its shaft along the path over a transparent box, and its heads. The canvas
// always asks for the animation "none", so the arrow stands still.
import { Line, Path, Rect } from 'react-konva';

import { arrowHeads } from './arrowHeads';
import { kPipeHitWidth } from './pipeStroke';

export interface AnimatedArrowProps {
  d: string;
  width: number;
  height: number;
  colour: string;
  lineWidth: number;
  dash?: number[];
  // The shaft as a horizontal gradient over the box.
  gradient?: { start: string; end: string };
  style: Record<string, unknown>;
}

export function AnimatedArrow({ d, width, height, colour, lineWidth, dash, gradient, style }: AnimatedArrowProps) {
  const heads = arrowHeads(d, lineWidth, style);
  return (
    <>
      <Rect width={width} height={height} fill="transparent" listening={false} />
      <Path
        name="pipe-path arrow-shaft"
        data={d}
        stroke={colour}
        strokeWidth={lineWidth}
        dash={dash}
        lineCap="round"
        lineJoin="round"
        hitStrokeWidth={kPipeHitWidth}
        strokeLinearGradientStartPoint={gradient ? { x: 0, y: 0 } : undefined}
        strokeLinearGradientEndPoint={gradient ? { x: width, y: 0 } : undefined}
        strokeLinearGradientColorStops={gradient ? [0, gradient.start, 1, gradient.end] : undefined}
      />
      {heads.map((head, i) =>
        head.closed ? (
          <Line key={i} name={`arrow-head arrow-head-${head.style}`} points={head.points} closed fill={colour} listening={false} />
        ) : (
          <Line key={i} name="arrow-head arrow-head-open" points={head.points} stroke={colour} strokeWidth={lineWidth} lineCap="round" lineJoin="round" listening={false} />
        ),
      )}
    </>
  );
}
