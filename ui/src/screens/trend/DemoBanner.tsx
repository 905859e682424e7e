// The banner over the sample demo's simulated waveforms.
import { X } from 'lucide-react';

import { useI18n } from '../../i18n/I18nProvider';
import { SampleMark } from '../../kit/SampleMark';

export function DemoBanner({ onAdd, onExit }: { onAdd: () => void; onExit: () => void }) {
  const { t } = useI18n();
  return (
    <div className="tv-trend-demo" data-testid="trend-demo">
      <SampleMark />
      <b>{t('trend.demoBanner')}</b>
      <span>{t('trend.demoText')}</span>
      <button type="button" onClick={onAdd}>{t('trend.demoAdd')}</button>
      <button type="button" title={t('trend.demoExit')} data-testid="trend-demo-exit" onClick={onExit}>
        <X size={14} />
      </button>
    </div>
  );
}
