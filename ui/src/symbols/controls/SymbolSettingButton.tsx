// The set-point entry as the canvas draws it while editing: a white card, the grey field with the
// value and the coloured button. While monitoring the HTML layer holds its control instead.
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { N, kControlFont } from './parts';
import { useSettingFace } from './useSettingFace';

export function SymbolSettingButton({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const { t } = useI18n();
  const face = useSettingFace(inputs, t);
  if (!inputs.isEditMode) return null;
  const { layout, display } = face;
  const r = layout.cornerRadius;
  const buttonX = layout.fieldWidth + layout.gap;
  return (
    <Group name="setting-button" listening={false}>
      <Rect width={w} height={h} cornerRadius={r} fill="#ffffff" stroke="#e2e8f0" strokeWidth={1} {...N} />
      <Rect x={2} y={2} width={Math.max(0, layout.fieldWidth - 2)} height={h - 4} cornerRadius={Math.max(0, r - 2)} fill="#f1f5f9" {...N} />
      <Text text={display.text} x={8} width={Math.max(0, layout.fieldWidth - 12)} height={h} verticalAlign="middle" wrap="none" ellipsis fontSize={layout.fontSize} fontFamily={kControlFont} fill={display.hasValue ? '#0f172a' : '#94a3b8'} {...N} />
      <Rect x={buttonX} y={2} width={Math.max(0, layout.buttonWidth - 2)} height={h - 4} cornerRadius={Math.max(0, r - 2)} fill={face.buttonColour} {...N} />
      <Text text={face.buttonText} x={buttonX} width={layout.buttonWidth} height={h} align="center" verticalAlign="middle" wrap="none" ellipsis fontSize={layout.fontSize} fontStyle="600" fontFamily={kControlFont} fill={face.buttonTextColour} {...N} />
    </Group>
  );
}
