// The chart tab without pens: add a chart, or (outside operation mode) look at the sample demo.
import { useI18n } from '../../i18n/I18nProvider';

export function TrendEmpty({ onAdd, onDemo }: { onAdd: () => void; onDemo?: () => void }) {
  const { t } = useI18n();
  return (
    <div className="tv-trend-empty tv-trend-empty-screen" data-testid="trend-empty">
      <div className="tv-trend-empty-title">{t('trend.addFirst')}</div>
      <button type="button" className="primary" data-testid="trend-add-chart" onClick={onAdd}>
        {t('trend.addChart')}
      </button>
      {onDemo && (
        <button type="button" data-testid="trend-show-demo" onClick={onDemo}>
          {t('trend.showDemo')}
        </button>
      )}
    </div>
  );
}
