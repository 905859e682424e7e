// The complex map: buildings, plant systems and rooms, each opening a card of shortcuts to the
// control tabs. A template demonstration: a shortcut only asks, it never leaves the page.
import { useState } from 'react';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { kCommonTabs, kMapNodes, kNodeColours, kTabKeys, tabRoute } from './mapNodes';
import { PanelFrame } from './PanelFrame';
import { useInterval } from './pidHooks';
import { alarmedNodes, confirmText, type RandomSource } from './pidRules';

export default function ComprehensiveMapFull({ random = Math.random, ask = (text: string) => window.confirm(text) }: HtmlSymbolProps & { random?: RandomSource; ask?: (text: string) => boolean }) {
  const { t } = useI18n();
  const [selected, setSelected] = useState<number | undefined>(undefined);
  const [alarmed, setAlarmed] = useState<number[]>([]);
  useInterval(() => setAlarmed(alarmedNodes(kMapNodes.length, random)), 3000);
  // Asking is all it does: the panel is a template and leaves the page as it is.
  const shortcut = (route: string) => {
    ask(confirmText(t('pid.map.confirmHead'), route, t('pid.map.confirmTail')));
  };
  const node = selected === undefined ? undefined : kMapNodes[selected];
  return (
    <PanelFrame
      kind="ComprehensiveMapFull"
      width={1500}
      height={800}
      title={t('pid.map.title')}
      subtitle="INTEGRATED CONTROL"
      status="ONLINE"
      headerFill="#0f172a"
      headerText="#e2e8f0"
      headerExtra={
        <button type="button" className="tv-pid-btn" data-testid="map-alarm-shortcut" style={{ color: '#fca5a5' }} onClick={() => shortcut(tabRoute('alarm-monitor'))}>
          {t('pid.map.alarmShortcut')}
        </button>
      }
      background={<rect x="0" y="0" width="1500" height="840" fill="#020617" />}
    >
      <rect x="80" y="60" width="700" height="620" rx="30" fill="#0f172a" stroke="#1e293b" strokeWidth="3" />
      <path d="M 80 370 L 780 370 M 430 60 L 430 680" stroke="#1e293b" strokeWidth="26" />
      <rect x="880" y="60" width="500" height="560" rx="20" fill="#0b1224" stroke="#1e293b" strokeWidth="2" />
      {kMapNodes.map((n, i) => {
        const colour = kNodeColours[n.kind];
        const alarm = alarmed.includes(i);
        return (
          <g key={n.name} className="tv-pid-click" onClick={() => setSelected(i)} data-testid={`map-node-${i}`} data-alarm={alarm ? 'true' : 'false'}>
            {alarm && <circle className="tv-pid-pulse" cx={n.x} cy={n.y} r="52" fill="none" stroke="#ef4444" strokeWidth="4" />}
            <rect x={n.x - 60} y={n.y - 40} width="120" height="80" rx="12" fill={colour} fillOpacity="0.2" stroke={alarm ? '#ef4444' : colour} strokeWidth="3" />
            <text x={n.x} y={n.y - 6} textAnchor="middle" fontSize="17" fontWeight="800" fill="#f8fafc">
              {t(n.name)}
            </text>
            <text x={n.x} y={n.y + 18} textAnchor="middle" fontSize="11" fontWeight="700" fill={colour}>
              {`TYPE ${n.kind}`}
            </text>
          </g>
        );
      })}
      {node && (
        <g data-testid="map-card">
          <rect x="1050" y="560" width="420" height="220" rx="12" fill="#111827" stroke={kNodeColours[node.kind]} strokeWidth="2" />
          <text x="1070" y="592" fontSize="17" fontWeight="800" fill="#f8fafc">
            {`${t(node.name)} — ${t(node.descKey)}`}
          </text>
          <text x="1070" y="616" fontSize="12" fill="#94a3b8">
            {t('pid.map.cardTitle')}
          </text>
          <g className="tv-pid-click" onClick={() => setSelected(undefined)}>
            <text x="1450" y="592" textAnchor="end" fontSize="20" fill="#94a3b8">
              ×
            </text>
          </g>
          {node.tabs.map((tab, i) => (
            <g key={tab} className="tv-pid-click" onClick={() => shortcut(tabRoute(tab))} data-testid={`map-shortcut-${tab}`}>
              <rect x={1070 + (i % 2) * 195} y={630 + Math.floor(i / 2) * 50} width="185" height="40" rx="8" fill="#1f2937" stroke="#374151" />
              <text x={1162 + (i % 2) * 195} y={655 + Math.floor(i / 2) * 50} textAnchor="middle" fontSize="14" fontWeight="700" fill="#e5e7eb">
                {t(kTabKeys[tab]!)}
              </text>
            </g>
          ))}
        </g>
      )}
      <text x="80" y="712" fontSize="12" fill="#64748b">
        {t('pid.map.commonTabs')}
      </text>
      {kCommonTabs.map((tab, i) => (
        <g key={tab} className="tv-pid-click" onClick={() => shortcut(tabRoute(tab))} data-testid={`map-common-${tab}`}>
          <rect x={80 + i * 150} y="720" width="140" height="32" rx="6" fill="#1e293b" />
          <text x={150 + i * 150} y="741" textAnchor="middle" fontSize="13" fill="#e2e8f0">
            {t(kTabKeys[tab]!)}
          </text>
        </g>
      ))}
      <g data-testid="map-status">
        <text x="880" y="650" fontSize="12" fill="#64748b">System Status</text>
        <text x="880" y="670" fontSize="14" fontWeight="800" fill="#22c55e">NORMAL</text>
        <text x="980" y="650" fontSize="12" fill="#64748b">{t('pid.map.sync')}</text>
        <text x="980" y="670" fontSize="14" fontWeight="800" fill="#38bdf8">100% SYNC</text>
        <text x="880" y="700" fontSize="12" fill="#64748b">{`${t('pid.map.tags')} ${kMapNodes.length * 12}`}</text>
        <text x="880" y="720" fontSize="12" fill="#fca5a5">{`${t('pid.map.alarms')} ${alarmed.length}`}</text>
      </g>
    </PanelFrame>
  );
}
