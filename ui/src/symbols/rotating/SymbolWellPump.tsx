// The deep-well pump: the riser down to its foot, the head with the impeller, the flow mark.
import { Group, Line, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { kOff } from './parts';
import { isRunningFor, overrideColour } from './rotatingRules';
import { SpinningImpeller } from './SpinningImpeller';

export function SymbolWellPump({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = isRunningFor('WellPump', inputs.val);
  const head = running ? '#22c55e' : overrideColour(inputs.comp) ?? '#15803d';
  const flowing = String(inputs.val ?? '') === '1';
  return (
    <Group listening={false}>
      <Rect x={w * 0.44} y={h * 0.3} width={w * 0.12} height={h * 0.58} fill="#94a3b8" {...kOff} />
      <Rect x={w * 0.34} y={h * 0.86} width={w * 0.32} height={h * 0.12} cornerRadius={3} fill="#1e293b" {...kOff} />
      <Rect x={w * 0.15} y={0} width={w * 0.7} height={h * 0.3} cornerRadius={5} fill={head} stroke="#14532d" strokeWidth={1.5} {...kOff} />
      <SpinningImpeller x={w / 2} y={h * 0.15} r={Math.min(w * 0.22, h * 0.12)} running={running} />
      {flowing && <Line name="flow-mark" points={[w * 0.3, h * 0.5, w * 0.3, h * 0.36, w * 0.24, h * 0.42, w * 0.3, h * 0.36, w * 0.36, h * 0.42]} stroke="#fbbf24" strokeWidth={2} {...kOff} />}
    </Group>
  );
}
