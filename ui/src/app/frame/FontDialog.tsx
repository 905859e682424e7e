import { Check } from 'lucide-react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { kFontChoices } from '../../settings/settingsKeys';

// The font choice: each font with a sample in it, a mark on the current one.
export function FontDialog({ current, onChoose, onClose }: { current: string; onChoose: (font: string) => void; onClose: () => void }) {
  const { t } = useI18n();
  return (
    <Modal width={420} onEscape={onClose} onBackdrop={onClose} testId="font-dialog">
      <div className="tv-dialog-title">{t('menu.view.font').replace(/\.\.\.$/, '')}</div>
      <div className="tv-lang-choices">
        {kFontChoices.map((font) => (
          <button
            key={font.value}
            type="button"
            className={`tv-lang-choice${font.value === current ? ' selected' : ''}`}
            style={{ fontFamily: font.value }}
            onClick={() => onChoose(font.value)}
          >
            <span className="tv-lang-name">{font.label}</span>
            <span className="tv-lang-other">{t('menu.fontSample')}</span>
            {font.value === current && <Check size={16} className="tv-lang-current" />}
          </button>
        ))}
      </div>
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" onClick={onClose}>
          {t('common.close')}
        </button>
      </div>
    </Modal>
  );
}
