// The building-twin showpiece: a stack of 15 floor slabs and fixed device, energy, alarm and
// surveillance figures (the alarm total among them is a sample, not the alarm list).
import type { DashboardProps } from './dashboardProps';
import { Fixed } from './Fixed';
import { clockText } from './rules/hub';
import { useNow } from './useNow';
import './buildingTwin.css';

export default function BuildingTwinDashboard({ texts }: DashboardProps) {
  const now = useNow(1000);
  return (
    <div className="tv-twin">
      <header>
        <h1 data-testid="dash-title">{texts.mainTitle}</h1>
        <span>Last Sync: {clockText(now)}</span>
      </header>
      <main>
        <section>
          <h2>{texts.leftPanelTitle}</h2>
          <Fixed>
            <div className="tv-twin-row">
              <span>{texts.data1Label}</span>
              <b>12 / 12</b>
            </div>
            <div className="tv-twin-row">
              <span>{texts.data2Label}</span>
              <b>186 / 190</b>
            </div>
            <div className="tv-twin-row">
              <span>ENERGY TODAY</span>
              <b>8,420 kWh</b>
            </div>
          </Fixed>
        </section>
        <div className="tv-twin-stack" aria-hidden>
          {Array.from({ length: 15 }, (_, i) => (
            <div key={i} style={{ transform: `translateY(${-i * 16}px) rotateX(60deg) rotateZ(45deg)` }} />
          ))}
        </div>
        <section>
          <h2>{texts.rightPanelTitle}</h2>
          <Fixed>
            <div className="tv-twin-total" data-testid="twin-alarm-total">
              {texts.threatLevel}
            </div>
            <div className="tv-twin-row">
              <span>CRITICAL</span>
              <b>17</b>
            </div>
            <div className="tv-twin-row">
              <span>CCTV EVENTS</span>
              <b>64</b>
            </div>
          </Fixed>
        </section>
      </main>
    </div>
  );
}
