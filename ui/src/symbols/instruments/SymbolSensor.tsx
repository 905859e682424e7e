// A pipe-mounted temperature probe with a light head; the value in rose beside it when the record
// asks for its tag.
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { styleOf } from '../foundation/boundValues';
import { measuredValue, numberOr, sensorValueText } from './meterRules';

const kNode = { shadowForStrokeEnabled: false, perfectDrawEnabled: false } as const;

export function SymbolSensor({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp } = inputs;
  const text = sensorValueText(comp.useValTag, measuredValue(comp, inputs.val, inputs.isEditMode));
  const fontSize = numberOr(styleOf(comp).fontSize, 16);
  const stemW = w * 0.2;
  return (
    <Group>
      <Rect {...kNode} name="sensor-head" x={w * 0.15} y={0} width={w * 0.7} height={h * 0.25} cornerRadius={4} fill="#f1f5f9" stroke="#94a3b8" strokeWidth={1.5} />
      <Rect {...kNode} name="sensor-neck" x={w * 0.3} y={h * 0.25} width={w * 0.4} height={h * 0.1} fill="#cbd5e1" stroke="#94a3b8" strokeWidth={1} />
      <Rect {...kNode} name="sensor-stem" x={(w - stemW) / 2} y={h * 0.35} width={stemW} height={h * 0.6} cornerRadius={stemW / 2} fill="#94a3b8" stroke="#64748b" strokeWidth={1} />
      <Rect {...kNode} name="sensor-fitting" x={0} y={h * 0.55} width={w} height={h * 0.1} fill="#64748b" />
      {text !== undefined && <Text {...kNode} name="sensor-value" text={text} x={w + 4} y={h * 0.05} fontSize={fontSize} fontStyle="bold" fill="#f43f5e" wrap="none" listening={false} />}
    </Group>
  );
}
