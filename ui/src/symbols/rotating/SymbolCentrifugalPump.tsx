// The centrifugal pump: volute casing and foot, a discharge nozzle, the hub and its bolt ring.
import { Circle, Group, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { Caption, kOff } from './parts';
import { isRunningFor, labelFontSize, overrideColour } from './rotatingRules';

export function SymbolCentrifugalPump({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = isRunningFor('CentrifugalPump', inputs.val);
  const body = overrideColour(inputs.comp) ?? '#0284c7';
  const r = Math.min(w, h) * 0.32;
  const cx = w / 2;
  const cy = h * 0.45;
  const fontSize = labelFontSize(inputs.comp, 12);
  return (
    <Group listening={false}>
      <Rect x={cx} y={cy - r} width={r * 1.3} height={r * 0.55} fill={body} stroke="#0f172a" strokeWidth={1} {...kOff} />
      <Rect x={cx + r * 1.2} y={cy - r * 1.1} width={r * 0.2} height={r * 0.75} fill="#64748b" {...kOff} />
      <Rect x={cx - r * 0.8} y={cy + r * 0.7} width={r * 1.6} height={r * 0.45} fill={body} stroke="#0f172a" strokeWidth={1} {...kOff} />
      <Circle x={cx} y={cy} radius={r} fill={body} stroke="#0f172a" strokeWidth={1.5} {...kOff} />
      <Circle name="pump-hub" x={cx} y={cy} radius={r * 0.45} fill={running ? '#22c55e' : '#f1f5f9'} stroke="#0f172a" strokeWidth={1} {...kOff} />
      {Array.from({ length: 8 }, (_, i) => (
        <Circle key={i} x={cx + Math.cos((i * Math.PI) / 4) * r * 0.72} y={cy + Math.sin((i * Math.PI) / 4) * r * 0.72} radius={Math.max(1, r * 0.07)} fill="#e2e8f0" {...kOff} />
      ))}
      <Caption text={inputs.effectiveLabel} w={w} y={h - fontSize - 1} fontSize={fontSize} fill="#334155" />
    </Group>
  );
}
