// The system settings dialog: operation, canvas and theme preferences of the window. It is
// mounted only while open, so each opening starts at the centre.
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { useDragOffset } from '../../kit/useDragOffset';
import type { SettingsStore } from '../../settings/useSettingsStore';
import { CanvasTab } from './CanvasTab';
import { OperationTab } from './OperationTab';
import { ThemeTab } from './ThemeTab';
import './systemSettings.css';

export const kSystemSettingsWidth = 600;

type Tab = 'operation' | 'canvas' | 'theme';
const kTabs: ReadonlyArray<{ tab: Tab; label: string }> = [
  { tab: 'operation', label: 'sys.tab.operation' },
  { tab: 'canvas', label: 'sys.tab.canvas' },
  { tab: 'theme', label: 'sys.tab.theme' },
];

export interface SystemSettingsDialogProps {
  settings: SettingsStore;
  // The canvas tab works on the active page of a logged-in view only.
  isLoggedIn: boolean;
  markUnsaved: () => void;
  onClose: () => void;
}

export function SystemSettingsDialog({ settings, isLoggedIn, markUnsaved, onClose }: SystemSettingsDialogProps) {
  const { t } = useI18n();
  const [tab, setTab] = useState<Tab>('operation');
  const { transform, handlers } = useDragOffset();
  return (
    <Modal
      width={kSystemSettingsWidth}
      testId="system-settings"
      onEscape={onClose}
      onBackdrop={onClose}
      panelStyle={{ boxSizing: 'border-box', maxHeight: '90vh', display: 'flex', flexDirection: 'column', transform }}
    >
      <div className="tv-dialog-header" data-testid="system-settings-header" {...handlers}>
        <span className="tv-dialog-title">{t('sys.title')}</span>
        <button type="button" className="tv-icon-btn" onClick={onClose}>
          ✕
        </button>
      </div>
      <div className="tv-sys-tabs" role="tablist">
        {kTabs.map((entry) => (
          <button
            key={entry.tab}
            type="button"
            role="tab"
            aria-selected={tab === entry.tab}
            className={`tv-tab${tab === entry.tab ? ' active' : ''}`}
            onClick={() => setTab(entry.tab)}
          >
            {t(entry.label)}
          </button>
        ))}
      </div>
      <div className="tv-sys-body" role="tabpanel">
        {tab === 'operation' && <OperationTab settings={settings} />}
        {tab === 'canvas' && <CanvasTab theme={settings.globalTheme} isLoggedIn={isLoggedIn} markUnsaved={markUnsaved} />}
        {tab === 'theme' && <ThemeTab settings={settings} />}
      </div>
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" onClick={onClose}>
          {t('sys.close')}
        </button>
      </div>
    </Modal>
  );
}
