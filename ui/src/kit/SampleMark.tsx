// The one visible mark of everything on screen that is not a measurement (sample figures,
// demonstration panels), so nobody takes it for a reading of the plant.
import { useI18n } from '../i18n/I18nProvider';

export function SampleMark() {
  const { t } = useI18n();
  return (
    <span className="tv-sample-mark" title={t('kit.sampleMarkTitle')} data-testid="sample-mark">
      {t('kit.sampleMark')}
    </span>
  );
}
