// The drawing of the line-like types: box pipes, arrows, polylines and routed connected pipes.
import { Path } from 'react-konva';

import { boundTag, isRunning, type RuntimeComponent } from '../../runtime/componentInputs';
import { lineStroke } from './lineStyle';
import { linePath } from './linePaths';
import { drawLineStroke } from './lineStroke';
import type { RoutedPipe } from './routing';

export interface LineDrawingProps {
  component: RuntimeComponent;
  type: string;
  width: number;
  height: number;
  val: unknown;
  routed: RoutedPipe | undefined;
}

function animationsOf(component: RuntimeComponent): { type: string; speed: number; flowDirection: string } {
  const a = (component.animations ?? {}) as { type?: unknown; speed?: unknown; flowDirection?: unknown };
  return {
    type: typeof a.type === 'string' ? a.type : 'none',
    speed: typeof a.speed === 'number' && Number.isFinite(a.speed) ? a.speed : 1,
    flowDirection: a.flowDirection === 'reverse' ? 'reverse' : 'forward',
  };
}

export function LineDrawing({ component, type, width, height, val, routed }: LineDrawingProps) {
  const stroke = lineStroke(component);
  const style = component.style ?? {};
  const animations = animationsOf(component);
  if (type === 'Polyline') {
    return (
      <Path
        name="polyline-path"
        data={linePath(type, width, height, component.points)}
        stroke={stroke.colour}
        strokeWidth={stroke.width}
        dash={stroke.dash}
        lineCap="round"
        lineJoin="round"
        hitStrokeWidth={20}
      />
    );
  }
  if (type === 'Arrow') {
    // An arrow without a status binding is always active.
    const bound = ['sts', 'val', 'action'].some((role) => boundTag(component, role) !== undefined);
    return drawLineStroke({
      kind: 'arrow',
      d: linePath(type, width, height) ?? '',
      box: { x: 0, y: 0, width, height },
      ...stroke,
      running: !bound || isRunning(val),
      animation: 'none',
      speed: animations.speed,
      flowDirection: animations.flowDirection,
      style,
    });
  }
  const connected = type === 'ConnectedPipe';
  const d = connected ? routed?.d ?? '' : linePath(type, width, height) ?? '';
  return drawLineStroke({
    kind: 'pipe',
    d,
    box: connected && routed ? routed.bounds : { x: 0, y: 0, width, height },
    ...stroke,
    running: isRunning(val),
    animation: animations.type,
    speed: animations.speed,
    flowDirection: animations.flowDirection,
    hitWidth: connected ? Math.max(stroke.width, 20) : undefined,
    style,
  });
}
