// The share of use by purpose as a ring, one grey sector when nothing was used.
import { Cell, Pie, PieChart } from 'recharts';

import { useI18n } from '../../i18n/I18nProvider';
import { kPurposes, type Purpose } from './energySummary';
import { ringSectors, shareText } from './energyCharts';

export function UsageRing({ categories }: { categories: Record<Purpose, number> }) {
  const { t } = useI18n();
  const sectors = ringSectors(categories);
  const total = kPurposes.reduce((sum, p) => sum + categories[p.key], 0);
  return (
    <div className="tv-bems-panel" data-testid="bems-share">
      <div className="tv-bems-panel-title">{t('bems.share')}</div>
      <div className="tv-bems-ring-row">
        <div className="tv-bems-ring">
          <PieChart width={180} height={180}>
            <Pie data={sectors} dataKey="value" nameKey="key" innerRadius={55} outerRadius={80} startAngle={90} endAngle={-270} isAnimationActive={false} stroke="none">
              {sectors.map((s) => (
                <Cell key={s.key} fill={s.colour} data-testid={`bems-sector-${s.key}`} />
              ))}
            </Pie>
          </PieChart>
          <div className="tv-bems-ring-centre">
            <strong>{t('bems.ringCentre')}</strong>
            <span>{t('bems.ringCaption')}</span>
          </div>
        </div>
        <ul className="tv-bems-legend" data-testid="bems-legend">
          {kPurposes.map((p) => (
            <li key={p.key} data-testid={`bems-legend-${p.key}`}>
              <i style={{ background: p.colour }} /> {t(`bems.purpose.${p.key}`)} ({shareText(categories[p.key], total)})
            </li>
          ))}
        </ul>
      </div>
    </div>
  );
}
