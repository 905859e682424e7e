// The tactical console showpiece: eight widgets, one live power figure and buttons that do
// nothing.
import type { DashboardProps } from './dashboardProps';
import { Fixed } from './Fixed';
import { LiveValue } from './LiveValue';
import { kLiveTags } from './rules/liveTags';
import { clockText } from './rules/hub';
import { useNow } from './useNow';
import './tactical.css';

const kWidgets = ['STS DIAGNOSTICS', 'SIGNAL CONTROL', 'REACTOR', 'DATA-VAULT', 'TACTICAL OPS', 'MAINTENANCE PANEL', 'AI CORE', 'HAZARD CONTROL'];

export default function TacticalConsoleDashboard({ texts, tags }: DashboardProps) {
  const now = useNow(1000);
  return (
    <div className="tv-tactical">
      <header>
        <h1 data-testid="dash-title">{texts.mainTitle}</h1>
        <span>{texts.subTitle}</span>
      </header>
      <main>
        {kWidgets.map((name) => (
          <section key={name}>
            <h2>{name}</h2>
            {name === 'REACTOR' && <LiveValue tags={tags} tag={kLiveTags._native_tactical_console[0]} className="tv-tactical-big" />}
            {name === 'DATA-VAULT' && <div className="tv-tactical-big">{clockText(now)}</div>}
            {name !== 'REACTOR' && name !== 'DATA-VAULT' && (
              <Fixed>
                <div className="tv-tactical-gauge">
                  <div style={{ width: `${40 + ((name.length * 7) % 55)}%` }} />
                </div>
              </Fixed>
            )}
            <button type="button">EXEC</button>
          </section>
        ))}
      </main>
    </div>
  );
}
