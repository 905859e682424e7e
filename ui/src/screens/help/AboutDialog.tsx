// The About window: brand, version with its release notes, the build line whose five
// Shift+clicks reveal the branding editor, and the installation's home page.
import { X } from 'lucide-react';
import { useLayoutEffect, useState } from 'react';

import { getAppVersion, openUrl } from '../../api/system';
import { getServiceAddresses } from '../../api/update';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { showMessage } from '../../notifications/messages';
import { kReleaseTable } from '../../notifications/releaseNotes';
import { isDesktop } from '../../platform/desktop';
import { kAppVersion } from '../../platform/version';
import { storedBranding, updateBranding, useBranding, type BrandingRecord } from '../../session/branding';
import { BrandingEditor } from './BrandingEditor';
import { isLogoDataUrl, isWebAddress } from './brandingRules';
import { afterClick, kNoSecretClicks, kSecretGapMs, revealed, type SecretClicks } from './secretClicks';
import './help.css';

export const kBuildLine = '2026.04';
const kDefaultCompany = 'Tavrix';

export interface AboutDialogProps {
  isOpen: boolean;
  onClose: () => void;
  now?: () => number;
}

export function AboutDialog({ isOpen, onClose, now = Date.now }: AboutDialogProps) {
  const { t } = useI18n();
  const branding = useBranding();
  const [version, setVersion] = useState(kAppVersion);
  const [notesOpen, setNotesOpen] = useState(false);
  const [clicks, setClicks] = useState<SecretClicks>(kNoSecretClicks);
  const [editorOpen, setEditorOpen] = useState(false);
  const [stored, setStored] = useState<Partial<BrandingRecord>>(() => storedBranding());

  useLayoutEffect(() => {
    if (!isOpen) {
      setNotesOpen(false);
      setEditorOpen(false);
      setClicks(kNoSecretClicks);
      return;
    }
    setStored(storedBranding());
    if (!isDesktop) return;
    let live = true;
    getAppVersion()
      .then((v) => live && typeof v === 'string' && v !== '' && setVersion(v))
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [isOpen]);

  // The count starts again 3 s after the last Shift+click.
  useLayoutEffect(() => {
    if (clicks.last === null || revealed(clicks)) return;
    const timer = setTimeout(() => setClicks(kNoSecretClicks), kSecretGapMs);
    return () => clearTimeout(timer);
  }, [clicks]);

  if (!isOpen) return null;
  const setBranding = (fields: Partial<BrandingRecord>) => {
    updateBranding(fields);
    setStored(storedBranding());
  };
  const openHome = async () => {
    const url = (await getServiceAddresses().catch(() => ({ aboutHomeUrl: undefined }))).aboutHomeUrl;
    if (!isWebAddress(url)) {
      showMessage(t('about.noHome'));
      return;
    }
    if (isDesktop) await openUrl(url).catch(() => showMessage(t('about.noHome')));
    else window.open(url, '_blank', 'noopener');
  };
  const company = branding.enabled && branding.companyName ? branding.companyName : kDefaultCompany;

  return (
    <Modal width={460} testId="about-dialog" onEscape={onClose} onBackdrop={onClose}>
      <button type="button" className="tv-dialog-close" aria-label="close" onClick={onClose}>
        <X size={16} />
      </button>
      <div className="tv-about">
        {branding.enabled && isLogoDataUrl(branding.logoUrl) && <img className="tv-about-logo" src={branding.logoUrl} alt="logo" />}
        <div className="tv-dialog-title" data-testid="about-brand">
          {branding.enabled ? branding.brandName : 'Tavrix'}
        </div>
        <div className="tv-dialog-subtitle">{t('about.subtitle')}</div>
        {editorOpen ? (
          <BrandingEditor branding={stored} setBranding={setBranding} />
        ) : (
          <>
            <button type="button" className="tv-about-line" data-testid="about-version" onClick={() => setNotesOpen(!notesOpen)}>
              {t('about.version')}v{version}
            </button>
            {notesOpen && (
              <div className="tv-about-notes" data-testid="about-notes">
                {kReleaseTable.map((entry, i) => (
                  <div key={entry.version}>
                    <strong>v{entry.version}</strong> {entry.date} {i === 0 ? <span className="tv-badge">Latest</span> : null}
                    <div>{[...entry.features, ...entry.improvements, ...entry.fixes].map((item) => t(item)).join(' · ')}</div>
                  </div>
                ))}
              </div>
            )}
            <div>
              <button type="button" className="tv-about-line" data-testid="about-build" onClick={(e) => setClicks(afterClick(clicks, now(), e.shiftKey))}>
                {t('about.build')}
                {kBuildLine}
              </button>
            </div>
          </>
        )}
        {revealed(clicks) && (
          <button type="button" className="tv-btn" data-testid="about-oem" onClick={() => setEditorOpen(!editorOpen)}>
            {t('about.oem')}
          </button>
        )}
        <div style={{ marginTop: 12 }}>
          {t('about.company')}
          {company}
        </div>
        <div className="tv-dialog-buttons">
          <button type="button" className="tv-btn" onClick={() => void openHome()}>
            {t('about.home')}
          </button>
          <button type="button" className="tv-btn tv-btn-primary" onClick={onClose}>
            {t('about.ok')}
          </button>
        </div>
      </div>
    </Modal>
  );
}
