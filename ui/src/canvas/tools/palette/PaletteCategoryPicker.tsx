// The floating palette's one category picker in place of the tabs: "모든 그래픽 (전체보기)", the
// groups and the user graphics, each with its item count.
import { fill } from '../../../i18n/translate';
import { useI18n } from '../../../i18n/I18nProvider';
import type { PickerChoice } from './paletteCatalogue';

export interface PaletteCategoryPickerProps {
  choices: readonly PickerChoice[];
  value: string;
  onChange: (key: string) => void;
}

export function PaletteCategoryPicker({ choices, value, onChange }: PaletteCategoryPickerProps) {
  const { t } = useI18n();
  const known = choices.some((c) => c.key === value);
  return (
    <select className="tv-palette-picker" data-testid="palette-picker" aria-label={t('palette.picker.label')} value={known ? value : ''} onChange={(e) => onChange(e.target.value)}>
      <option value="" disabled>
        {t('palette.picker.label')}
      </option>
      {choices.map((c) => (
        <option key={c.key} value={c.key}>
          {fill(t('palette.picker.choice'), { label: c.label, count: c.items.length })}
        </option>
      ))}
    </select>
  );
}
