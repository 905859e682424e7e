// The absorption chiller plant: chiller card that toggles RUN / STOP, the cooling tower, pumps
// and valves on a grid, and the chilled-water readings refreshed every 5 s.
import { useState } from 'react';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { PanelFrame } from './PanelFrame';
import { PanelPump } from './PanelPump';
import { useInterval, useScopedIds } from './pidHooks';
import { chillerReadings, type ChillerReadings, type RandomSource } from './pidRules';

export const kChillerLines = { cooling: '#3b82f6', chilled: '#22c55e', hot: '#f97316', hotSecondary: '#06b6d4', valve: '#475569', pump: '#1e40af', alarm: '#ef4444' } as const;

function valve(x: number, y: number) {
  return <path d={`M ${x - 12} ${y - 9} L ${x + 12} ${y + 9} L ${x + 12} ${y - 9} L ${x - 12} ${y + 9} Z`} fill={kChillerLines.valve} />;
}

export default function ChillerPIDFull({ inputs, random = Math.random }: HtmlSymbolProps & { random?: RandomSource }) {
  const { t } = useI18n();
  const ids = useScopedIds('chpid', (inputs.comp as Record<string, unknown>).id);
  const [running, setRunning] = useState(true);
  const [alarm] = useState(false);
  const [hover, setHover] = useState(false);
  const [readings, setReadings] = useState<ChillerReadings>({ supply: 7.2, ret: 12.3, load: 85 });
  const [pumps, setPumps] = useState([true, true, true]);
  useInterval(() => setReadings(chillerReadings(random)), 5000);
  const state = alarm ? { text: t('pid.chiller.alarm'), colour: kChillerLines.alarm } : running ? { text: 'RUN', colour: '#16a34a' } : { text: 'STOP', colour: '#94a3b8' };
  const line = (d: string, colour: string) => <path d={d} fill="none" stroke={colour} strokeWidth="8" strokeLinejoin="round" />;
  return (
    <PanelFrame
      kind="ChillerPIDFull"
      width={1280}
      height={680}
      title={t('pid.chiller.title')}
      subtitle="ABSORPTION CHILLER"
      status="ONLINE"
      headerFill="#0f172a"
      headerText="#f8fafc"
      background={
        <>
          <defs>
            <pattern id={ids('grid')} width="32" height="32" patternUnits="userSpaceOnUse">
              <path d="M 32 0 L 0 0 0 32" fill="none" stroke="#e2e8f0" strokeWidth="1" />
            </pattern>
          </defs>
          <rect x="0" y="0" width="1280" height="720" fill="#fff" />
          <rect x="0" y="40" width="1280" height="680" fill={`url(#${ids('grid')})`} />
        </>
      }
    >
      {line('M 520 260 L 420 260 L 420 120 L 260 120', kChillerLines.cooling)}
      {line('M 520 320 L 360 320 L 360 200 L 260 200', kChillerLines.cooling)}
      {line('M 820 260 L 1000 260 L 1000 180 L 1160 180', kChillerLines.chilled)}
      {line('M 820 320 L 1060 320 L 1060 240 L 1160 240', kChillerLines.chilled)}
      {line('M 600 500 L 600 600 L 300 600', kChillerLines.hot)}
      {line('M 740 500 L 740 620 L 1160 620', kChillerLines.hotSecondary)}
      {valve(470, 260)}
      {valve(930, 260)}
      {valve(450, 600)}
      <g>
        <rect x="60" y="70" width="200" height="190" rx="10" fill="#e0f2fe" stroke="#0369a1" strokeWidth="3" />
        <path d="M 80 90 L 240 90 L 220 250 L 100 250 Z" fill="#bae6fd" stroke="#0369a1" />
        <text x="160" y="290" textAnchor="middle" fontSize="14" fontWeight="800" fill="#0c4a6e">
          COOLING TOWER (CT-1)
        </text>
      </g>
      {pumps.map((on, i) => (
        <PanelPump key={i} x={[360, 1000, 600][i]!} y={[380, 380, 560][i]!} r={22} running={on} label={`P-${i + 1}`} onToggle={() => setPumps((p) => p.map((v, j) => (j === i ? !v : v)))} />
      ))}
      <g className="tv-pid-click" data-testid="chiller-card" data-state={state.text} onClick={() => setRunning((r) => !r)} onMouseEnter={() => setHover(true)} onMouseLeave={() => setHover(false)}>
        <rect x="520" y="200" width="300" height="300" rx="16" fill="#f1f5f9" stroke={state.colour} strokeWidth="5" />
        <text x="670" y="240" textAnchor="middle" fontSize="18" fontWeight="800" fill="#0f172a">
          {t('pid.chiller.name')}
        </text>
        <text x="670" y="320" textAnchor="middle" fontSize="40" fontWeight="900" fill={state.colour}>
          {state.text}
        </text>
        {running && !alarm && (
          <text x="670" y="360" textAnchor="middle" fontSize="20" fontWeight="700" fill="#16a34a">
            700 kW
          </text>
        )}
        {hover && (
          <text x="670" y="470" textAnchor="middle" fontSize="14" fill="#475569">
            {running ? t('pid.chiller.toStop') : t('pid.chiller.toStart')}
          </text>
        )}
      </g>
      <g data-testid="chiller-readings">
        <rect x="60" y="360" width="240" height="130" rx="10" fill="#0f172a" />
        <text x="76" y="390" fontSize="14" fill="#bbf7d0">{`${t('pid.chiller.supply')} ${readings.supply.toFixed(1)} ℃`}</text>
        <text x="76" y="422" fontSize="14" fill="#bbf7d0">{`${t('pid.chiller.return')} ${readings.ret.toFixed(1)} ℃`}</text>
        <text x="76" y="454" fontSize="14" fill="#fde68a">{`${t('pid.chiller.load')} ${readings.load} %`}</text>
      </g>
    </PanelFrame>
  );
}
