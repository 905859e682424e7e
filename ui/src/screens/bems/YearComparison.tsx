// This year's and last year's use as two polylines in a 400 x 150 box.
import { useI18n } from '../../i18n/I18nProvider';
import { SampleMark } from '../../kit/SampleMark';
import { isStandInSeries, kSeriesBox, polylineText, seriesMax, seriesPoints } from './energyCharts';

export function YearComparison({ total, currentYear, prevYear }: { total: number; currentYear: number[]; prevYear: number[] }) {
  const { t } = useI18n();
  const max = seriesMax(currentYear, prevYear);
  return (
    <div className="tv-bems-panel" data-testid="bems-yoy">
      <div className="tv-bems-panel-title">
        {t('bems.yoy')} {isStandInSeries(total, currentYear, prevYear) && <SampleMark />}
      </div>
      <svg viewBox={`0 0 ${kSeriesBox.width} ${kSeriesBox.height}`} className="tv-bems-yoy-svg" preserveAspectRatio="none">
        <polyline data-testid="bems-series-prev" points={polylineText(seriesPoints(prevYear, max))} fill="none" stroke="#22c55e" strokeWidth={3} strokeDasharray="5,5" />
        <polyline data-testid="bems-series-current" points={polylineText(seriesPoints(currentYear, max))} fill="none" stroke="#8b5cf6" strokeWidth={3} />
      </svg>
      <div className="tv-bems-legend-row">
        <span><i style={{ background: '#8b5cf6' }} /> {t('bems.currentYear')}</span>
        <span><i style={{ background: '#22c55e' }} /> {t('bems.prevYear')}</span>
      </div>
    </div>
  );
}
