// What both faces of the set-point entry show: texts, colours and the division of its width.
import type { SymbolInputs } from '../../canvas/symbol';
import { str, styleOf } from '../foundation/boundValues';
import { backgroundOf, controlTagOf } from './buttonLooks';
import { currentText, settingButtonText, settingDisplay, settingLayout, unitOf } from './settingRules';

export function useSettingFace(inputs: SymbolInputs, t: (key: string) => string) {
  const { w, h, comp } = inputs;
  const tag = controlTagOf(comp);
  const tagUnit = tag === undefined ? undefined : inputs.getTagUnit?.(tag);
  const buttonText = settingButtonText(comp, t('controls.settingButton'));
  // The canvas's default 0 is no value: without a tag, and while editing (no plant value is read),
  // only a stored value is one.
  const stored = comp.val === undefined || comp.val === null || comp.val === '' ? undefined : comp.val;
  const val = tag === undefined || inputs.isEditMode ? stored : inputs.val;
  return {
    buttonText,
    layout: settingLayout(comp, w, h, buttonText),
    display: settingDisplay(comp, val, tagUnit, t('controls.settingPlaceholder')),
    current: currentText(comp, val),
    unit: unitOf(comp, tagUnit),
    tagName: tag === undefined ? undefined : inputs.getTagName(tag),
    buttonColour: backgroundOf(comp, '#3b82f6'),
    buttonTextColour: str(styleOf(comp).textColor) ?? '#ffffff',
  };
}
