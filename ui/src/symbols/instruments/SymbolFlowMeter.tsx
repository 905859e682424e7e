// A flow meter on its pipe: the body of its kind, the value on its display, the title "FLOW"
// where it has one and the caption under the named meters.
import { Group, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { styleOf } from '../foundation/boundValues';
import { meterBody, meterDisplay } from './flowMeterBodies';
import { measuredValue, meterCaptionSize, meterShowsCaption, meterShowsTitle, meterValueText, type FlowMeterType } from './meterRules';

const kNode = { shadowForStrokeEnabled: false, perfectDrawEnabled: false, listening: false } as const;

export function SymbolFlowMeter({ inputs, type }: { inputs: SymbolInputs; type: FlowMeterType }) {
  const { w, h, comp } = inputs;
  const value = meterValueText(type, measuredValue(comp, inputs.val, inputs.isEditMode));
  const display = meterDisplay(type, w, h);
  const captionSize = meterCaptionSize(styleOf(comp).labelFontSize, w);
  const caption = meterShowsCaption(type) ? inputs.effectiveLabel : undefined;
  const title = meterShowsTitle(type);
  const titleY = type === 'Flow' ? display.y + display.height + 2 : h * 0.02;
  return (
    <Group>
      {meterBody(type, w, h, inputs.theme !== 'light')}
      {value !== undefined && (
        <Text {...kNode} name="meter-value" text={value} {...display} align="center" verticalAlign="middle" fontSize={Math.max(8, display.height * 0.6)} fontStyle="bold" fill="#22d3ee" wrap="none" />
      )}
      {title && <Text {...kNode} name="meter-title" text="FLOW" x={0} y={titleY} width={w} align="center" fontSize={Math.max(7, h * 0.08)} fontStyle="bold" fill="#64748b" />}
      {caption && <Text {...kNode} name="meter-caption" text={caption} x={0} y={h - captionSize - 1} width={w} align="center" fontSize={captionSize} fill="#94a3b8" wrap="none" />}
    </Group>
  );
}
