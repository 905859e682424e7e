// The vertical pump: finned motor, coupling window with the impeller, casing, flanges and base.
import { Group, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { kOff, StatusLamp } from './parts';
import { isRunningFor, lampColour, overrideColour } from './rotatingRules';
import { SpinningImpeller } from './SpinningImpeller';

export function SymbolPump({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = isRunningFor('Pump', inputs.val);
  const colour = overrideColour(inputs.comp);
  const motorH = h * 0.45;
  const windowH = h * 0.2;
  const casingH = h * 0.35;
  const bodyX = w * 0.2;
  const bodyW = w * 0.6;
  return (
    <Group listening={false}>
      <Rect x={bodyX} y={0} width={bodyW} height={motorH} cornerRadius={4} fill={colour ?? '#1d4ed8'} {...kOff} />
      {[0.2, 0.4, 0.6, 0.8].map((f) => (
        <Rect key={f} x={bodyX + 3} y={motorH * f} width={bodyW - 6} height={2} fill="#1e40af" {...kOff} />
      ))}
      <Rect x={bodyX + bodyW * 0.1} y={motorH} width={bodyW * 0.8} height={windowH} fill="#e2e8f0" stroke="#94a3b8" strokeWidth={1} {...kOff} />
      <SpinningImpeller x={w / 2} y={motorH + windowH / 2} r={Math.min(bodyW * 0.35, windowH * 0.45)} running={running} />
      <Rect x={bodyX} y={motorH + windowH} width={bodyW} height={casingH * 0.8} cornerRadius={3} fill={colour ?? '#0f172a'} {...kOff} />
      <Rect x={0} y={motorH + windowH + casingH * 0.25} width={bodyX} height={casingH * 0.3} fill="#64748b" {...kOff} />
      <Rect x={bodyX + bodyW} y={motorH + windowH + casingH * 0.25} width={bodyX} height={casingH * 0.3} fill="#64748b" {...kOff} />
      <Rect x={w * 0.1} y={h - casingH * 0.2} width={w * 0.8} height={casingH * 0.2} fill="#334155" {...kOff} />
      <StatusLamp x={bodyX + bodyW - 8} y={8} r={5} fill={lampColour(running)} />
    </Group>
  );
}
