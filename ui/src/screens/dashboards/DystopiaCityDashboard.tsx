// The quarantine-zone showpiece: two live atmosphere figures, a bearing scale and fixed target
// figures.
import type { DashboardProps } from './dashboardProps';
import { Fixed } from './Fixed';
import { LiveValue } from './LiveValue';
import { kLiveTags } from './rules/liveTags';
import { bearingMarks } from './rules/figures';
import { clockText } from './rules/hub';
import { useNow } from './useNow';
import './dystopia.css';

export default function DystopiaCityDashboard({ texts, tags }: DashboardProps) {
  const now = useNow(1000);
  const [rad, wind] = kLiveTags._native_dystopia_city;
  return (
    <div className="tv-dystopia">
      <header>
        <h1 data-testid="dash-title">{texts.mainTitle}</h1>
        <div className="tv-dystopia-sub">{texts.subTitle}</div>
        <div className="tv-dystopia-threat">{texts.threatLevel}</div>
      </header>
      <div className="tv-dystopia-bearing" aria-hidden>
        {bearingMarks().map((m) => (
          <span key={m.at} className={m.label ? 'major' : ''}>
            {m.label ?? ''}
          </span>
        ))}
      </div>
      <main>
        <section>
          <h2>{texts.leftPanelTitle}</h2>
          <div className="tv-dystopia-row">
            <span>{texts.data1Label}</span>
            <LiveValue tags={tags} tag={rad} />
          </div>
          <div className="tv-dystopia-row">
            <span>{texts.data2Label}</span>
            <LiveValue tags={tags} tag={wind} />
          </div>
          <Fixed className="tv-dystopia-row">
            <span>VISIBILITY</span>
            <b>0.8 km</b>
          </Fixed>
        </section>
        <div className="tv-dystopia-city" aria-hidden>
          {Array.from({ length: 12 }, (_, i) => (
            <div key={i} style={{ height: `${30 + ((i * 37) % 60)}%` }} />
          ))}
        </div>
        <section>
          <h2>{texts.rightPanelTitle}</h2>
          <Fixed>
            <div className="tv-dystopia-row">
              <span>COORD</span>
              <b>N 35.41 / E 139.45</b>
            </div>
            <div className="tv-dystopia-row">
              <span>ELEVATION</span>
              <b>+212 m</b>
            </div>
            <div className="tv-dystopia-track">TRACKING...</div>
          </Fixed>
          <div className="tv-dystopia-row">
            <span>T-MINUS</span>
            <b>{clockText(now)}</b>
          </div>
        </section>
      </main>
    </div>
  );
}
