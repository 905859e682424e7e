// The grid of page icons.
import { useI18n } from '../../i18n/I18nProvider';
import { PageIcon } from './PageIcon';
import { kPageIconIds } from './rules/pageIcons';

export function PageIconPicker({ value, onChange }: { value: string; onChange: (icon: string) => void }) {
  const { t } = useI18n();
  return (
    <div className="tv-pc-field">
      <div className="tv-pc-label">{t('page.pageIcon')}</div>
      <div className="tv-pc-icons" role="radiogroup" aria-label={t('page.pageIcon')}>
        {kPageIconIds.map((id) => (
          <button
            key={id}
            type="button"
            role="radio"
            aria-checked={value === id}
            data-icon={id}
            className={`tv-pc-icon${value === id ? ' selected' : ''}`}
            title={t('pageCreate.icon.' + id)}
            onClick={() => onChange(id)}
          >
            <PageIcon icon={id} />
          </button>
        ))}
      </div>
    </div>
  );
}
