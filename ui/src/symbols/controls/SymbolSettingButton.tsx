// The set-point entry: drawn on the canvas while editing (white card, grey field, coloured
// button); while monitoring an HTML control lies over it and handles its own input.
import type Konva from 'konva';
import { useRef } from 'react';
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { str, styleOf } from '../foundation/boundValues';
import { backgroundOf, controlTagOf } from './buttonLooks';
import { N, kControlFont } from './parts';
import { SettingControl } from './SettingControl';
import { currentText, settingButtonText, settingDisplay, settingLayout, unitOf } from './settingRules';
import { useHtmlOverlay } from './useHtmlOverlay';

export function SymbolSettingButton({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp } = inputs;
  const { t } = useI18n();
  const group = useRef<Konva.Group>(null);
  const tag = controlTagOf(comp);
  const tagUnit = tag === undefined ? undefined : inputs.getTagUnit?.(tag);
  const buttonText = settingButtonText(comp, t('controls.settingButton'));
  const layout = settingLayout(comp, w, h, buttonText);
  const display = settingDisplay(comp, inputs.val, tagUnit, t('controls.settingPlaceholder'));
  const buttonColour = backgroundOf(comp, '#3b82f6');
  const buttonTextColour = str(styleOf(comp).textColor) ?? '#ffffff';

  useHtmlOverlay(
    group,
    { w, h },
    inputs.isEditMode ? null : (
      <SettingControl
        comp={comp}
        t={t}
        layout={layout}
        h={h}
        buttonText={buttonText}
        buttonColour={buttonColour}
        buttonTextColour={buttonTextColour}
        display={display}
        current={currentText(comp, inputs.val)}
        unit={unitOf(comp, tagUnit)}
        useKeypad={styleOf(comp).useKeypad !== false}
        dark={inputs.theme !== 'light'}
        onControl={inputs.onControl}
      />
    ),
  );

  const r = layout.cornerRadius;
  const buttonX = layout.fieldWidth + layout.gap;
  return (
    <Group ref={group} name="setting-button">
      {inputs.isEditMode && (
        <>
          <Rect width={w} height={h} cornerRadius={r} fill="#ffffff" stroke="#e2e8f0" strokeWidth={1} {...N} />
          <Rect x={2} y={2} width={Math.max(0, layout.fieldWidth - 2)} height={h - 4} cornerRadius={Math.max(0, r - 2)} fill="#f1f5f9" {...N} />
          <Text text={display.text} x={8} width={Math.max(0, layout.fieldWidth - 12)} height={h} verticalAlign="middle" wrap="none" ellipsis fontSize={layout.fontSize} fontFamily={kControlFont} fill={display.hasValue ? '#0f172a' : '#94a3b8'} {...N} />
          <Rect x={buttonX} y={2} width={Math.max(0, layout.buttonWidth - 2)} height={h - 4} cornerRadius={Math.max(0, r - 2)} fill={buttonColour} {...N} />
          <Text text={buttonText} x={buttonX} width={layout.buttonWidth} height={h} align="center" verticalAlign="middle" wrap="none" ellipsis fontSize={layout.fontSize} fontStyle="600" fontFamily={kControlFont} fill={buttonTextColour} {...N} />
        </>
      )}
    </Group>
  );
}
