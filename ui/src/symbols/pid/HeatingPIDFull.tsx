// The heating plant: a tab per system (two heating systems and hot water), each with two heat
// exchangers, primary and secondary lines, pumps that toggle and drifting value badges.
import { useState } from 'react';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { PanelFrame } from './PanelFrame';
import { PanelPump } from './PanelPump';
import { useInterval } from './pidHooks';
import { heatingStep, kHeatingStart, round, type RandomSource } from './pidRules';

type Tab = 'h1' | 'h2' | 'hw';
const kTabs: ReadonlyArray<{ tab: Tab; key: string; system: string; hx: [string, string]; serves: [string, string]; theme: string }> = [
  { tab: 'h1', key: 'pid.heat.tab1', system: 'pid.heat.system1', hx: ['HX-1-1', 'HX-1-2'], serves: ['pid.heat.serves1a', 'pid.heat.serves1b'], theme: '#dc2626' },
  { tab: 'h2', key: 'pid.heat.tab2', system: 'pid.heat.system2', hx: ['HX-2-1', 'HX-2-2'], serves: ['pid.heat.serves2a', 'pid.heat.serves2b'], theme: '#2563eb' },
  { tab: 'hw', key: 'pid.heat.tab3', system: 'pid.heat.system3', hx: ['HX-HW-1', 'HX-HW-2'], serves: ['pid.heat.low', 'pid.heat.high'], theme: '#d97706' },
];

function badge(x: number, y: number, text: string) {
  return (
    <g>
      <rect x={x} y={y} width="120" height="26" rx="5" fill="#0f172a" />
      <text x={x + 60} y={y + 17} textAnchor="middle" fontSize="13" fontWeight="700" fill="#fde68a">
        {text}
      </text>
    </g>
  );
}

export default function HeatingPIDFull({ random = Math.random }: HtmlSymbolProps & { random?: RandomSource }) {
  const { t } = useI18n();
  const [tab, setTab] = useState<Tab>('h1');
  const [values, setValues] = useState(kHeatingStart);
  const [pumps, setPumps] = useState<Record<string, boolean>>({});
  useInterval(() => setValues((v) => heatingStep(v, random)), 2000);
  const spec = kTabs.find((s) => s.tab === tab)!;
  const serves = spec.serves.map((key) => t(key));
  const pumpOn = (id: string) => pumps[`${tab}:${id}`] ?? true;
  const togglePump = (id: string) => setPumps((p) => ({ ...p, [`${tab}:${id}`]: !pumpOn(id) }));
  return (
    <PanelFrame
      kind="HeatingPIDFull"
      width={1280}
      height={680}
      title="Real-Time Real Control"
      subtitle="HEATING SYSTEM"
      status="ONLINE"
      headerFill="#1e293b"
      headerText="#f8fafc"
      background={<rect x="0" y="0" width="1280" height="720" fill="#f8fafc" />}
    >
      {kTabs.map((s, i) => (
        <g key={s.tab} className="tv-pid-click" onClick={() => setTab(s.tab)} data-testid={`heat-tab-${s.tab}`} data-active={s.tab === tab ? 'true' : 'false'}>
          <rect x={30 + i * 130} y="14" width="120" height="34" rx="6" fill={s.tab === tab ? s.theme : '#e2e8f0'} />
          <text x={90 + i * 130} y="36" textAnchor="middle" fontSize="15" fontWeight="800" fill={s.tab === tab ? '#fff' : '#334155'}>
            {t(s.key)}
          </text>
        </g>
      ))}
      <text x="450" y="38" fontSize="18" fontWeight="800" fill={spec.theme} data-testid="heat-system">
        {t(spec.system)}
      </text>
      <line x1="60" x2="1220" y1="130" y2="130" stroke="#dc2626" strokeWidth="8" />
      <line x1="60" x2="1220" y1="200" y2="200" stroke="#2563eb" strokeWidth="8" />
      <text x="70" y="118" fontSize="14" fontWeight="700" fill="#991b1b">
        {t('pid.heat.primarySupply')}
      </text>
      <text x="70" y="226" fontSize="14" fontWeight="700" fill="#1e40af">
        {t('pid.heat.primaryReturn')}
      </text>
      {spec.hx.map((hx, i) => {
        const x = 260 + i * 480;
        return (
          <g key={hx}>
            <line x1={x + 40} x2={x + 40} y1="130" y2="280" stroke="#dc2626" strokeWidth="6" />
            <line x1={x + 120} x2={x + 120} y1="200" y2="280" stroke="#2563eb" strokeWidth="6" />
            <rect x={x} y="280" width="160" height="170" rx="10" fill="#e2e8f0" stroke={spec.theme} strokeWidth="4" />
            {[0, 1, 2, 3, 4, 5, 6].map((p) => (
              <line key={p} x1={x + 20 + p * 20} x2={x + 20 + p * 20} y1="296" y2="434" stroke="#64748b" strokeWidth="4" />
            ))}
            <text x={x + 80} y="472" textAnchor="middle" fontSize="16" fontWeight="800" fill="#0f172a">
              {hx}
            </text>
            {badge(x + 180, 290, `${round(values.duty, 1).toFixed(1)} %`)}
            <line x1={x + 40} x2={x + 40} y1="450" y2="580" stroke="#f97316" strokeWidth="6" />
            <line x1={x + 120} x2={x + 120} y1="450" y2="580" stroke="#0ea5e9" strokeWidth="6" />
            <text x={x + 20} y="600" fontSize="13" fontWeight="700" fill="#c2410c">
              {t('pid.heat.supply')}
            </text>
            <text x={x + 110} y="600" fontSize="13" fontWeight="700" fill="#0369a1">
              {t('pid.heat.return')}
            </text>
            <text x={x + 80} y="640" textAnchor="middle" fontSize="15" fontWeight="800" fill={spec.theme}>
              {serves[i]}
            </text>
            <PanelPump x={x + 40} y={530} r={20} running={pumpOn(`P-${i + 1}`)} onToggle={() => togglePump(`P-${i + 1}`)} testId={`heat-pump-${i + 1}`} />
            {badge(x + 180, 500, `${round(values.supply, 1).toFixed(1)} ℃`)}
            {badge(x + 180, 532, `${round(values.ret, 1).toFixed(1)} ℃`)}
            {badge(x + 180, 564, `${round(values.flow, 1).toFixed(1)} m³/h`)}
            {badge(x + 180, 596, `${Math.round(values.pressure)} kPa`)}
          </g>
        );
      })}
    </PanelFrame>
  );
}
