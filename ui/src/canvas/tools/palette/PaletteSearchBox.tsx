// The search box with its recent searches (shown while the box has focus).
import { X } from 'lucide-react';
import { useState } from 'react';

import { useI18n } from '../../../i18n/I18nProvider';
import { readLocal, writeLocal } from '../../../platform/storage';
import { kRecentSearchesKey, parseRecentSearches, pushRecentSearch, removeRecentSearch } from './recentSearches';

export interface PaletteSearchBoxProps {
  value: string;
  onChange: (text: string) => void;
}

export function PaletteSearchBox({ value, onChange }: PaletteSearchBoxProps) {
  const { t } = useI18n();
  const [recent, setRecent] = useState(() => parseRecentSearches(readLocal(kRecentSearchesKey)));
  const [focused, setFocused] = useState(false);
  const [dismissed, setDismissed] = useState(false);
  const store = (list: string[]) => {
    setRecent(list);
    writeLocal(kRecentSearchesKey, JSON.stringify(list));
  };
  const shown = focused && !dismissed && recent.length > 0;
  return (
    <div className="tv-palette-search" data-testid="palette-search">
      <input
        type="text"
        value={value}
        placeholder={t('palette.search')}
        aria-label={t('palette.search')}
        onChange={(e) => {
          setDismissed(false);
          onChange(e.target.value);
        }}
        onFocus={() => {
          setFocused(true);
          setDismissed(false);
        }}
        onBlur={() => setFocused(false)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && value.trim() !== '') store(pushRecentSearch(recent, value));
        }}
      />
      {value !== '' && (
        <button type="button" className="tv-palette-icon-btn tv-palette-search-clear" title={t('palette.clear')} aria-label={t('palette.clear')} onClick={() => onChange('')}>
          <X size={12} />
        </button>
      )}
      {shown && (
        // A press inside keeps the box focused.
        <div className="tv-palette-recent" data-testid="palette-recent" onMouseDown={(e) => e.preventDefault()}>
          <div className="tv-palette-recent-head">
            <span>{t('palette.recentTitle')}</span>
            <button
              type="button"
              className="tv-palette-link"
              onClick={() => {
                store([]);
                setDismissed(true);
              }}
            >
              {t('palette.recentDeleteAll')}
            </button>
          </div>
          {recent.map((text) => (
            <div key={text} className="tv-palette-recent-row">
              <button
                type="button"
                className="tv-palette-recent-text"
                onClick={() => {
                  onChange(text);
                  store(pushRecentSearch(recent, text));
                  setDismissed(true);
                }}
              >
                {text}
              </button>
              <button type="button" className="tv-palette-link" onClick={() => store(removeRecentSearch(recent, text))}>
                {t('palette.recentDelete')}
              </button>
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
