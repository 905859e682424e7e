// The booster set in its 200 x 120 drawing: the control panel and one to three vertical pumps.
import { Circle, Group, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { boosterPumpsOn } from './boosterValues';
import { kOff, StatusLamp } from './parts';
import { boosterPumpCentres, kBoosterFrame, lampColour, overrideColour, pumpCount } from './rotatingRules';
import { SpinningImpeller } from './SpinningImpeller';

export function SymbolBoosterPump({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const on = boosterPumpsOn(inputs);
  const body = overrideColour(inputs.comp) ?? '#3b82f6';
  const centres = boosterPumpCentres(pumpCount(inputs.comp.pumpCount));
  return (
    <Group scaleX={w / kBoosterFrame.w} scaleY={h / kBoosterFrame.h} listening={false}>
      <Rect x={4} y={100} width={192} height={14} fill="#475569" {...kOff} />
      <Rect x={50} y={24} width={146} height={8} cornerRadius={4} fill="#94a3b8" {...kOff} />
      <Rect x={50} y={88} width={146} height={8} cornerRadius={4} fill="#94a3b8" {...kOff} />
      <Rect x={6} y={20} width={40} height={78} cornerRadius={3} fill="#e2e8f0" stroke="#334155" strokeWidth={1.5} {...kOff} />
      <Rect x={11} y={26} width={30} height={18} fill="#3b82f6" {...kOff} />
      {[0, 1, 2, 3].map((i) => (
        <Circle key={i} x={14 + (i % 2) * 22} y={56 + Math.floor(i / 2) * 14} radius={3} fill={i === 3 ? '#ef4444' : '#22c55e'} {...kOff} />
      ))}
      {centres.map((cx, i) => (
        <Group key={i} name="booster-pump">
          <Rect x={cx - 11} y={14} width={22} height={40} cornerRadius={4} fill={body} stroke="#1e3a8a" strokeWidth={1} {...kOff} />
          <Rect x={cx - 8} y={54} width={16} height={44} fill="#cbd5e1" stroke="#64748b" strokeWidth={1} {...kOff} />
          <SpinningImpeller x={cx} y={34} r={7} running={on[i]!} />
          <StatusLamp x={cx} y={8} r={4} fill={lampColour(on[i]!)} />
        </Group>
      ))}
    </Group>
  );
}
