// The set-point entry in the HTML layer while monitoring; the canvas draws its edit-mode face.
import type { HtmlSymbolProps } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { styleOf } from '../foundation/boundValues';
import { SettingControl } from './SettingControl';
import { useSettingFace } from './useSettingFace';

export function SettingButtonHtml({ inputs, disabled }: HtmlSymbolProps) {
  const { t } = useI18n();
  const face = useSettingFace(inputs, t);
  if (inputs.isEditMode) return null;
  return (
    <SettingControl
      comp={inputs.comp}
      t={t}
      layout={face.layout}
      h={inputs.h}
      buttonText={face.buttonText}
      buttonColour={face.buttonColour}
      buttonTextColour={face.buttonTextColour}
      display={face.display}
      current={face.current}
      unit={face.unit}
      tagName={face.tagName}
      useKeypad={styleOf(inputs.comp).useKeypad !== false}
      dark={inputs.theme !== 'light'}
      disabled={disabled}
      onControl={inputs.onControl}
    />
  );
}
