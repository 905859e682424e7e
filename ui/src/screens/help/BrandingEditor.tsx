// The OEM / ODM branding: every change goes straight to the stored branding record. The logo is
// kept as a data URL and only ever shown as an image.
import { useRef } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Switch } from '../../kit/Switch';
import { showMessage } from '../../notifications/messages';
import type { BrandingRecord } from '../../session/branding';
import { isLogoDataUrl, isLogoType } from './brandingRules';

export interface BrandingEditorProps {
  branding: Partial<BrandingRecord>;
  setBranding: (fields: Partial<BrandingRecord>) => void;
}

export function BrandingEditor({ branding, setBranding }: BrandingEditorProps) {
  const { t } = useI18n();
  const file = useRef<HTMLInputElement>(null);
  const upload = (chosen: File | undefined) => {
    if (!chosen) return;
    if (!isLogoType(chosen.type)) {
      showMessage(t('branding.badType'));
      return;
    }
    const reader = new FileReader();
    reader.onload = () => {
      if (isLogoDataUrl(reader.result)) setBranding({ logoUrl: reader.result });
      else showMessage(t('branding.badType'));
    };
    reader.readAsDataURL(chosen);
  };
  return (
    <div className="tv-brand-editor" data-testid="branding-editor">
      <div className="tv-dialog-subtitle">{t('branding.title')}</div>
      <div className="tv-acc-perm">
        <div>
          {t('branding.enable')}
          <small className="tv-brand-note" style={{ display: 'block' }}>
            {t('branding.enableHint')}
          </small>
        </div>
        <Switch on={branding.enabled === true} label={t('branding.enable')} onClick={() => setBranding({ enabled: branding.enabled !== true })} />
      </div>
      <label>
        {t('branding.brandName')}
        <input type="text" placeholder={t('branding.brandPlaceholder')} value={branding.brandName ?? ''} onChange={(e) => setBranding({ brandName: e.target.value })} />
      </label>
      <label>
        {t('branding.companyName')}
        <input type="text" value={branding.companyName ?? ''} onChange={(e) => setBranding({ companyName: e.target.value })} />
      </label>
      <div>{t('branding.logo')}</div>
      {isLogoDataUrl(branding.logoUrl) && <img className="tv-brand-logo" src={branding.logoUrl} alt="logo" />}
      <div style={{ display: 'flex', gap: 6 }}>
        <button type="button" className="tv-btn" onClick={() => file.current?.click()}>
          {t('branding.upload')}
        </button>
        <button type="button" className="tv-btn" onClick={() => setBranding({ logoUrl: '' })}>
          {t('branding.remove')}
        </button>
        <input
          ref={file}
          type="file"
          hidden
          accept="image/png,image/jpeg,image/svg+xml"
          onChange={(e) => {
            upload(e.target.files?.[0]);
            e.target.value = '';
          }}
        />
      </div>
      <div className="tv-brand-note">{t('branding.sizeNote')}</div>
      <div className="tv-brand-note">{t('branding.storeNote')}</div>
    </div>
  );
}
