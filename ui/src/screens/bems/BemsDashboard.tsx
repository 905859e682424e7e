// The energy management dashboard: the month's use, cost and emission, the year comparison, the
// share by purpose and the targets dialog.
import { Download, ExternalLink, Lightbulb, Target } from 'lucide-react';
import { useEffect, useState } from 'react';

import { bemsApi } from '../../api/bems';
import { openBemsWindow } from '../../api/windows';
import { fill } from '../../i18n/translate';
import { useI18n } from '../../i18n/I18nProvider';
import { SampleMark } from '../../kit/SampleMark';
import { isDesktop } from '../../platform/desktop';
import { isSuccess } from '../../platform/http';
import { BemsTargetDialog } from './BemsTargetDialog';
import { EnergyCard } from './EnergyCard';
import { formatKwh, formatWon, targetShare } from './energyCards';
import { targetBody, toNumber } from './energySummary';
import { HeaderClock } from './HeaderClock';
import { UsageRing } from './UsageRing';
import { useBemsSummary } from './useBemsSummary';
import { YearComparison } from './YearComparison';
import './bems.css';

const kLocale = 'ko-KR';
const api = bemsApi();

// In the desktop window the dashboard also opens in a window of its own (not from that window,
// which shows it read-only).
export function BemsDashboard({ readOnly = false, ownWindow = isDesktop && !readOnly }: { readOnly?: boolean; ownWindow?: boolean }) {
  const { t } = useI18n();
  const { summary, loading, answered, refresh } = useBemsSummary(api);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [power, setPower] = useState('');
  const [cost, setCost] = useState('');

  // The first answer fills the target fields while both are still empty.
  useEffect(() => {
    if (answered !== 1 || power !== '' || cost !== '') return;
    setPower(String(summary.targetPower));
    setCost(String(summary.targetCost));
  }, [answered]); // eslint-disable-line react-hooks/exhaustive-deps

  const save = async () => {
    try {
      const reply = await api.saveTargets(targetBody(power, cost));
      if (!isSuccess(reply)) return false;
    } catch {
      return false;
    }
    refresh();
    return true;
  };

  if (loading) {
    return (
      <div className="tv-bems tv-bems-loading" data-testid="bems-loading">
        {t('bems.loading')}
      </div>
    );
  }

  const totalPower = toNumber(summary.totalPower);
  return (
    <div className="tv-bems" data-testid="bems-dashboard">
      <header className="tv-bems-header">
        <div>
          {/* Without any answer the figures are the defaults, not the plant's month. */}
          <h2>
            {t('bems.title')} {answered === 0 && <SampleMark />}
          </h2>
          <p>{t('bems.subtitle')}</p>
        </div>
        <div className="tv-bems-header-tools">
          <HeaderClock />
          <button type="button" className="tv-btn" onClick={() => window.print()}>
            <Download size={14} /> {t('bems.pdf')}
          </button>
          {ownWindow && (
            <button
              type="button"
              className="tv-btn"
              title={t('bems.openWindowTitle')}
              data-testid="bems-open-window"
              onClick={() => void openBemsWindow().catch((error: unknown) => console.error('[bems] open_bems_window', error))}
            >
              <ExternalLink size={14} /> {t('bems.openWindow')}
            </button>
          )}
          {!readOnly && (
            <button type="button" className="tv-btn tv-btn-primary" onClick={() => setDialogOpen(true)} data-testid="bems-open-targets">
              <Target size={14} /> {t('bems.targets')}
            </button>
          )}
        </div>
      </header>
      <div className="tv-bems-cards">
        <EnergyCard
          id="power"
          title={t('bems.card.power')}
          value={formatKwh(totalPower, kLocale)}
          share={targetShare(totalPower, summary.targetPower)}
          subLine={fill(t('bems.card.powerSub'), { target: String(summary.targetPower) })}
        />
        <EnergyCard
          id="cost"
          title={t('bems.card.cost')}
          value={formatWon(summary.electricityCost, kLocale)}
          share={targetShare(summary.electricityCost, summary.targetCost)}
          subLine={fill(t('bems.card.costSub'), { target: String(summary.targetCost) })}
        />
        <EnergyCard id="co2" title={t('bems.card.co2')} value={summary.co2Emission} subLine={fill(t('bems.card.co2Sub'), { toe: summary.toeValue })} />
      </div>
      <div className="tv-bems-charts">
        <YearComparison total={totalPower} currentYear={summary.chartData.currentYear} prevYear={summary.chartData.prevYear} />
        <UsageRing categories={summary.categoryData} />
      </div>
      <section className="tv-bems-panel tv-bems-insight" data-testid="bems-insight">
        <div className="tv-bems-panel-title">
          <Lightbulb size={16} /> {t('bems.insightTitle')} <SampleMark />
        </div>
        <p>{t('bems.insightText')}</p>
      </section>
      {dialogOpen && (
        <BemsTargetDialog power={power} cost={cost} onPower={setPower} onCost={setCost} onSave={save} onClose={() => setDialogOpen(false)} />
      )}
    </div>
  );
}
