// A fitting that is one shaded stroke along its fixed path. The canvas shows fittings without
// flow motion.
import { fittingStroke, pipeColourOf, type PathFittingType } from '../../canvas/model/pipeGeometry';
import { LowpolyPipePath } from './LowpolyPipePath';

export interface PathFittingProps {
  type: PathFittingType;
  w: number;
  h: number;
  comp: Record<string, unknown>;
  isOn: boolean;
}

export function PathFitting({ type, w, h, comp, isOn }: PathFittingProps) {
  const { d, thickness } = fittingStroke(type, w, h, comp.style as Record<string, unknown> | undefined);
  const flowDirection = (comp.animations as { flowDirection?: unknown } | undefined)?.flowDirection === 'reverse' ? 'reverse' : 'forward';
  return <LowpolyPipePath d={d} thickness={thickness} colour={pipeColourOf(comp)} running={isOn} animation="none" flowDirection={flowDirection} />;
}
