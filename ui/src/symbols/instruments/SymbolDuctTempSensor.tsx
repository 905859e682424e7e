// A duct-mounted temperature probe: its box shows the value and "℃", else "T".
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { str, styleOf } from '../foundation/boundValues';
import { getTextWidth } from '../foundation/textWidth';
import { ductSensorText, measuredValue, numberOr } from './meterRules';

const kNode = { shadowForStrokeEnabled: false, perfectDrawEnabled: false } as const;

export function SymbolDuctTempSensor({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp } = inputs;
  const style = styleOf(comp);
  // The override colour: the record's colour, else the style's background.
  const body = str(comp.color) ?? str(style.backgroundColor) ?? '#cbd5e1';
  const strokeWidth = numberOr(style.strokeWidth, numberOr(comp.strokeWidth, 2));
  const textColour = str(style.textColor) ?? str(comp.textColor) ?? '#334155';
  const fontSize = numberOr(style.fontSize, Math.max(18, 0.5 * w));
  const boxH = h * 0.45;
  const text = ductSensorText(comp.useValTag, measuredValue(comp, inputs.val, inputs.isEditMode));
  // Centred by measure, not by a fixed width, so a long reading runs over the box instead of being cut.
  const textW = getTextWidth(text, fontSize, 'Arial', 'bold');
  return (
    <Group>
      <Rect {...kNode} name="duct-probe" x={w * 0.42} y={boxH} width={w * 0.16} height={h - boxH} cornerRadius={w * 0.08} fill="#94a3b8" stroke="#475569" strokeWidth={strokeWidth / 2} />
      <Rect {...kNode} name="duct-flange" x={w * 0.2} y={boxH + h * 0.08} width={w * 0.6} height={h * 0.05} fill="#64748b" />
      <Rect {...kNode} name="duct-body" x={0} y={0} width={w} height={boxH} cornerRadius={4} fill={body} stroke="#475569" strokeWidth={strokeWidth} />
      <Text {...kNode} name="duct-value" text={text} x={(w - textW) / 2} y={(boxH - fontSize) / 2} fontFamily="Arial" fontSize={fontSize} fontStyle="bold" fill={textColour} wrap="none" listening={false} />
    </Group>
  );
}
