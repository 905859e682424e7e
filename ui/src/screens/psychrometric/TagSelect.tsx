// A tag selector with a search field; the first entry clears the mapping.
import { useMemo, useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';

export interface TagSelectProps {
  label: string;
  value: string;
  tagIds: readonly string[];
  onChange: (value: string) => void;
  testId: string;
}

export function TagSelect({ label, value, tagIds, onChange, testId }: TagSelectProps) {
  const { t } = useI18n();
  const [query, setQuery] = useState('');
  const shown = useMemo(() => {
    const q = query.trim().toLowerCase();
    const list = q === '' ? tagIds : tagIds.filter((id) => id.toLowerCase().includes(q));
    // The current mapping stays choosable even when no tag of that id is known.
    return value !== '' && !list.includes(value) ? [value, ...list] : list;
  }, [query, tagIds, value]);
  return (
    <div className="tv-psy-tag-select">
      <span>{label}</span>
      <input type="search" placeholder={t('psy.cfg.search')} value={query} onChange={(e) => setQuery(e.target.value)} />
      <select value={value} onChange={(e) => onChange(e.target.value)} data-testid={testId}>
        <option value="">{t('psy.cfg.none')}</option>
        {shown.map((id) => (
          <option key={id} value={id}>
            {id}
          </option>
        ))}
      </select>
    </div>
  );
}
