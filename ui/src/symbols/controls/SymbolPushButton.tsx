// A round push button in a grey bezel: the cap drawn pressed when on, raised on a hard shadow when off.
import { Circle, Group } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { N } from './parts';
import { isOn, pushButtonLook } from './switchLooks';

export function SymbolPushButton({ inputs, colour }: { inputs: SymbolInputs; colour: 'green' | 'red' }) {
  const { w, h } = inputs;
  const look = pushButtonLook(colour, isOn(inputs.val));
  const r = Math.min(w, h) / 2;
  const cap = r * 0.72;
  const lift = look.shadow?.offset ?? 0;
  return (
    <Group listening={false}>
      <Circle x={w / 2} y={h / 2} radius={r} fill="#9ca3af" stroke="#4b5563" strokeWidth={1.5} {...N} />
      <Circle x={w / 2} y={h / 2} radius={r * 0.84} fill="#374151" {...N} />
      {look.shadow && <Circle x={w / 2} y={h / 2 + lift / 2} radius={cap} fill={look.shadow.colour} {...N} />}
      <Circle name="push-cap" x={w / 2} y={h / 2 - lift / 2 + (look.pressed ? 1 : 0)} radius={look.pressed ? cap * 0.96 : cap} fill={look.cap} {...N} />
      <Circle x={w / 2 - cap * 0.3} y={h / 2 - lift / 2 - cap * 0.3} radius={cap * 0.25} fill="rgba(255,255,255,0.25)" {...N} />
    </Group>
  );
}
