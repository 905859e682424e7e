// The selected component's style fields, as its type family allows them.
import { AlignCenter, AlignLeft, AlignRight } from 'lucide-react';

import {
  colourInputValue,
  fieldValue,
  kFontFamilies,
  kFontSizeRange,
  kFontWeights,
  kStrokeWidthRange,
  kTextAligns,
  parseFontSize,
  parseStrokeWidth,
  toolbarFields,
  withStyle,
  type StyleField,
} from '../../canvas/tools/toolbar/styleFamilies';
import type { ComponentRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { NumberField } from './NumberField';

export interface StyleFieldsProps {
  component: ComponentRecord;
  onChange: (next: ComponentRecord, continuous: boolean) => void;
}

const kAlignIcons = { left: AlignLeft, center: AlignCenter, right: AlignRight } as const;

export function StyleFields({ component, onChange }: StyleFieldsProps) {
  const { t } = useI18n();
  const fields = toolbarFields(component.type);
  const set = (field: StyleField, value: string | number, continuous = false) => onChange(withStyle(component, field, value), continuous);
  const has = (field: StyleField) => fields.includes(field);
  // A picker's drag sends many inputs: together they are one continuous edit.
  const colour = (field: StyleField, label: string | null, title: string) => (
    <label className="tv-etb-field" title={title}>
      {label && <span>{label}</span>}
      <input
        type="color"
        data-testid={`etb-${field}`}
        value={colourInputValue(fieldValue(component, field))}
        onChange={(e) => set(field, e.target.value, true)}
      />
    </label>
  );
  return (
    <div className="tv-etb-fields" data-testid="etb-fields">
      <span className="tv-etb-type" data-testid="etb-type">
        {component.type}
      </span>
      {has('textColor') && colour('textColor', null, t('editToolbar.textColor'))}
      {has('backgroundColor') && colour('backgroundColor', t('editToolbar.background'), t('editToolbar.backgroundTitle'))}
      {has('strokeColor') && colour('strokeColor', t('editToolbar.line'), t('editToolbar.lineTitle'))}
      {has('strokeWidth') && (
        <label className="tv-etb-field">
          <span>{t('editToolbar.thickness')}</span>
          <NumberField
            testId="etb-strokeWidth"
            title={t('editToolbar.thicknessTitle')}
            min={kStrokeWidthRange.min}
            max={kStrokeWidthRange.max}
            value={Number(fieldValue(component, 'strokeWidth'))}
            parse={parseStrokeWidth}
            onChange={(v, continuous) => set('strokeWidth', v, continuous)}
          />
        </label>
      )}
      {has('fontFamily') && (
        <label className="tv-etb-field">
          <span>{t('editToolbar.font')}</span>
          <select data-testid="etb-fontFamily" value={String(fieldValue(component, 'fontFamily'))} onChange={(e) => set('fontFamily', e.target.value)}>
            {!kFontFamilies.some((f) => f.value === fieldValue(component, 'fontFamily')) && (
              <option value={String(fieldValue(component, 'fontFamily'))}>{String(fieldValue(component, 'fontFamily'))}</option>
            )}
            {kFontFamilies.map((f) => (
              <option key={f.value} value={f.value}>
                {f.label}
              </option>
            ))}
          </select>
        </label>
      )}
      {has('fontSize') && (
        <label className="tv-etb-field">
          <span>{t('editToolbar.size')}</span>
          <NumberField
            testId="etb-fontSize"
            title={t('editToolbar.sizeTitle')}
            min={kFontSizeRange.min}
            max={kFontSizeRange.max}
            value={Number(fieldValue(component, 'fontSize'))}
            parse={(text) => parseFontSize(text, component.type)}
            onChange={(v, continuous) => set('fontSize', v, continuous)}
          />
        </label>
      )}
      {has('fontWeight') && (
        <select
          data-testid="etb-fontWeight"
          title={t('editToolbar.weight')}
          value={String(fieldValue(component, 'fontWeight'))}
          onChange={(e) => set('fontWeight', Number(e.target.value))}
        >
          {kFontWeights.map((w) => (
            <option key={w.value} value={String(w.value)}>
              {t(w.key)}
            </option>
          ))}
        </select>
      )}
      {has('textAlign') && (
        <span className="tv-etb-align" role="group">
          {kTextAligns.map((a) => {
            const Icon = kAlignIcons[a.value];
            const active = fieldValue(component, 'textAlign') === a.value;
            return (
              <button
                key={a.value}
                type="button"
                className={`tv-etb-btn${active ? ' active' : ''}`}
                data-testid={`etb-align-${a.value}`}
                title={t(a.key)}
                aria-pressed={active}
                onClick={() => set('textAlign', a.value)}
              >
                <Icon size={14} />
              </button>
            );
          })}
        </span>
      )}
    </div>
  );
}
