// The parking-garage ventilation: supply, exhaust and induction fans that toggle on a click,
// the running counts, and the psychrometric button when that feature is on.
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { useSettingsStore } from '../../settings/useSettingsStore';
import { PanelFrame } from './PanelFrame';
import { VentFanGlyph } from './VentFanGlyph';
import { initialFans, type Fan } from './ventFans';

export default function VentilationPIDFull(_props: HtmlSymbolProps) {
  const { t } = useI18n();
  const navigate = useNavigate();
  const isPsychrometricEnabled = useSettingsStore((s) => s.isPsychrometricEnabled);
  const [fans, setFans] = useState(() => initialFans(t));
  const toggle = (id: string) => setFans((all) => all.map((f) => (f.id === id ? { ...f, on: !f.on } : f)));
  const main = fans.filter((f) => f.kind !== 'induction');
  const b1 = fans.filter((f) => f.id.startsWith('IF-B1'));
  const b2 = fans.filter((f) => f.id.startsWith('IF-B2'));
  const running = (list: Fan[]) => list.filter((f) => f.on).length;
  return (
    <PanelFrame
      kind="VentilationPIDFull"
      width={1280}
      height={680}
      title={t('pid.vent.title')}
      subtitle="VENTILATION SYSTEM"
      status="ONLINE"
      headerFill="#0f172a"
      headerText="#e2e8f0"
      headerExtra={
        isPsychrometricEnabled ? (
          <button type="button" className="tv-pid-btn" data-testid="psychrometric-button" style={{ color: '#38bdf8' }} onClick={() => navigate('/monitor/psychrometric?ahu_id=AHU_B1')}>
            {`📊 ${t('pid.vent.psychrometric')}`}
          </button>
        ) : undefined
      }
      background={<rect x="0" y="0" width="1280" height="720" fill="#020617" />}
    >
      {main.map((f, i) => (
        <VentFanGlyph key={f.id} x={110 + i * 180} y={110} fan={f} onToggle={() => toggle(f.id)} />
      ))}
      <line x1="40" x2="1240" y1="270" y2="270" stroke="#1e293b" strokeWidth="2" />
      <text x="40" y="300" fontSize="14" fontWeight="700" fill="#94a3b8">
        B1
      </text>
      {b1.map((f, i) => (
        <VentFanGlyph key={f.id} x={120 + i * 140} y={340} fan={f} onToggle={() => toggle(f.id)} />
      ))}
      <text x="40" y="470" fontSize="14" fontWeight="700" fill="#94a3b8">
        B2
      </text>
      {b2.map((f, i) => (
        <VentFanGlyph key={f.id} x={120 + i * 140} y={510} fan={f} onToggle={() => toggle(f.id)} />
      ))}
      <g data-testid="vent-summary">
        <rect x="840" y="40" width="410" height="200" rx="10" fill="#0f172a" stroke="#334155" />
        <text x="860" y="72" fontSize="15" fontWeight="800" fill="#f8fafc">
          {t('pid.vent.mainSummary')}
        </text>
        <text x="860" y="98" fontSize="14" fill="#e2e8f0" data-testid="vent-main-count">
          {`${running(main)}${t('pid.vent.ofTwo')}`}
        </text>
        <text x="860" y="130" fontSize="15" fontWeight="800" fill="#f8fafc">
          {t('pid.vent.inductionSummary')}
        </text>
        {(
          [
            ['B1', b1],
            ['B2', b2],
          ] as const
        ).map(([floor, list], i) => (
          <text key={floor} x="860" y={156 + i * 22} fontSize="14" fill="#e2e8f0" data-testid={`vent-${floor}-count`}>
            {`${floor}: ${running(list)}${t('pid.vent.unitOf')}${list.length}${t('pid.vent.unit')}`}
          </text>
        ))}
        <text x="1060" y="98" fontSize="13" fill="#94a3b8">
          {`${t('pid.vent.totalSupply')} 14,000 CMH`}
        </text>
        <text x="1060" y="120" fontSize="13" fill="#94a3b8">
          {`${t('pid.vent.totalExhaust')} 9,000 CMH`}
        </text>
      </g>
    </PanelFrame>
  );
}
