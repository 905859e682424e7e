// A value display box (light or dark): the value and the record's unit, the caption 4 units below.
// While editing the value shows only when a val tag or a stored value gives one.
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { formatValue, withUnit } from '../../canvas/runtime/valueDisplay';
import { str, styleOf } from '../foundation/boundValues';
import { N } from '../tanks/nodeProps';
import { kPanelFont } from './hvacFonts';
import { displayLook, valReading } from './hvacRules';

export function AnalogValueDisplay({ inputs, dark }: { inputs: SymbolInputs; dark?: boolean }) {
  const { w, h, comp } = inputs;
  const look = displayLook(dark === true);
  const value = valReading(inputs) ?? (inputs.isEditMode ? undefined : inputs.val);
  const text = value === undefined ? '' : withUnit(formatValue(value, styleOf(comp).decimals), str(comp.unit));
  return (
    <Group listening={false}>
      <Rect
        {...N}
        width={w}
        height={h}
        cornerRadius={4}
        fillLinearGradientStartPoint={{ x: 0, y: 0 }}
        fillLinearGradientEndPoint={{ x: 0, y: h }}
        fillLinearGradientColorStops={look.fill}
        stroke={look.outline}
        strokeWidth={1}
        shadowColor="#000000"
        shadowBlur={6}
        shadowOffset={{ x: 0, y: 2 }}
        shadowOpacity={0.45}
      />
      <Text {...N} name="display-value" text={text} width={w} height={h} align="center" verticalAlign="middle" fontSize={14} fontStyle="bold" fontFamily={kPanelFont} fill={look.text} wrap="none" />
      {inputs.effectiveLabel !== undefined && (
        <Text {...N} name="display-caption" text={inputs.effectiveLabel} y={h + 4} width={w} align="center" fontSize={10} fontFamily={kPanelFont} fill={look.caption} wrap="none" />
      )}
    </Group>
  );
}
