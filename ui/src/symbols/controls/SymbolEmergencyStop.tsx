// A red mushroom on a yellow collar: pressed when on, raised on a black shadow when off.
import { Circle, Group } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { N } from './parts';
import { emergencyStopLook, isOn, kStopCollar, kStopRim } from './switchLooks';

export function SymbolEmergencyStop({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const look = emergencyStopLook(isOn(inputs.val));
  const r = Math.min(w, h) / 2;
  const head = r * 0.7;
  const lift = look.shadow?.offset ?? 0;
  const y = h / 2 - lift / 2 + (look.pressed ? 1 : 0);
  return (
    <Group listening={false}>
      <Circle x={w / 2} y={h / 2} radius={r * 0.98} fill={kStopCollar} stroke={kStopRim} strokeWidth={2} {...N} />
      {look.shadow && <Circle x={w / 2} y={h / 2 + lift / 2} radius={head} fill={look.shadow.colour} {...N} />}
      <Circle name="stop-mushroom" x={w / 2} y={y} radius={look.pressed ? head * 0.96 : head} fill={look.cap} {...N} />
      <Circle x={w / 2} y={y} radius={head * 0.55} fill={look.inner} opacity={look.innerOpacity} {...N} />
    </Group>
  );
}
