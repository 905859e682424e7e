// The sump pit with its two pumps "P-1" and "P-2" and one lamp for both.
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { kOff, StatusLamp } from './parts';
import { isRunningFor, lampColour, overrideColour } from './rotatingRules';

export function SymbolSumpPump({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = isRunningFor('SumpPump', inputs.val);
  const body = overrideColour(inputs.comp) ?? '#059669';
  const fontSize = Math.max(8, w * 0.06);
  return (
    <Group listening={false}>
      <Rect x={w * 0.05} y={h * 0.15} width={w * 0.9} height={h * 0.82} stroke="#64748b" strokeWidth={3} fill="rgba(100,116,139,0.12)" {...kOff} />
      <Rect x={w * 0.07} y={h * 0.6} width={w * 0.86} height={h * 0.35} fill="rgba(6,182,212,0.2)" {...kOff} />
      {[0.3, 0.7].map((f, i) => (
        <Group key={f}>
          <Rect x={w * f - w * 0.03} y={0} width={w * 0.06} height={h * 0.55} fill="#94a3b8" {...kOff} />
          <Rect x={w * f - w * 0.12} y={h * 0.55} width={w * 0.24} height={h * 0.3} cornerRadius={6} fill={body} stroke="#064e3b" strokeWidth={1.5} {...kOff} />
          <Text text={`P-${i + 1}`} x={w * f - w * 0.12} y={h * 0.55 + h * 0.15 - fontSize / 2} width={w * 0.24} align="center" fontSize={fontSize} fill="#ffffff" {...kOff} />
        </Group>
      ))}
      <StatusLamp x={w * 0.5} y={h * 0.08} r={Math.max(4, w * 0.03)} fill={lampColour(running)} />
    </Group>
  );
}
