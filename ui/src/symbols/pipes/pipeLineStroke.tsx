// The stroke the canvas gives its free pipes and arrows once the pipe symbols are registered:
// the shaded pipe stroke with its flow, and the arrow with its heads.
import type { LineStrokeDrawer } from '../../canvas/tools/pipes/lineStroke';
import { AnimatedArrow } from './AnimatedArrow';
import { LowpolyPipePath } from './LowpolyPipePath';

export const pipeLineStroke: LineStrokeDrawer = (s) => {
  if (s.kind === 'arrow') {
    return <AnimatedArrow d={s.d} width={s.box.width} height={s.box.height} colour={s.colour} lineWidth={s.width} dash={s.dash} gradient={s.gradient} style={s.style} />;
  }
  return (
    <LowpolyPipePath
      d={s.d}
      thickness={s.width}
      colour={s.colour}
      dash={s.dash}
      running={s.running}
      animation={s.animation}
      flowDirection={s.flowDirection}
      gradient={s.gradient && { x0: s.box.x, x1: s.box.x + s.box.width, start: s.gradient.start, end: s.gradient.end }}
      listening={s.hitWidth !== undefined}
      hitWidth={s.hitWidth}
    />
  );
};
