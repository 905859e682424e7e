import { useEffect, useState } from 'react';

import { Modal } from '../kit/Modal';
import { useI18n } from './I18nProvider';
import type { Lang } from './translate';

const kChoices: ReadonlyArray<{ lang: Lang; name: string; other: string; flag: string }> = [
  { lang: 'ko', name: '한국어', other: 'Korean', flag: '🇰🇷' },
  { lang: 'en', name: 'English', other: '영어', flag: '🇺🇸' },
];

export function LanguageDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const { lang, setLang } = useI18n();
  const [selected, setSelected] = useState<Lang>(lang);
  useEffect(() => {
    if (open) setSelected(lang);
  }, [open, lang]);
  if (!open) return null;
  const apply = () => {
    if (selected !== lang) setLang(selected);
    onClose();
  };
  return (
    <Modal onEscape={onClose} onBackdrop={onClose} width={380} testId="language-dialog">
      <div className="tv-dialog-title">언어 변경</div>
      <div className="tv-dialog-subtitle">Change Language</div>
      <div className="tv-lang-choices" role="radiogroup">
        {kChoices.map((choice) => (
          <button
            key={choice.lang}
            type="button"
            role="radio"
            aria-checked={selected === choice.lang}
            className={`tv-lang-choice${selected === choice.lang ? ' selected' : ''}`}
            onClick={() => setSelected(choice.lang)}
          >
            <span className="tv-lang-flag">{choice.flag}</span>
            <span className="tv-lang-name">{choice.name}</span>
            <span className="tv-lang-other">{choice.other}</span>
            {choice.lang === lang && <span className="tv-lang-current">• 현재</span>}
          </button>
        ))}
      </div>
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" onClick={onClose}>
          취소
        </button>
        <button type="button" className="tv-btn tv-btn-primary" onClick={apply}>
          변경
        </button>
      </div>
    </Modal>
  );
}
