// The matrix showpiece: five live environment figures, fixed equipment states and a fixed ticker.
import type { DashboardProps } from './dashboardProps';
import { Fixed } from './Fixed';
import { LiveValue } from './LiveValue';
import { kLiveTags } from './rules/liveTags';
import './matrix.css';

const kEquipment = [
  ['Main Pump 01', 'RUN'],
  ['Main Pump 02', 'RUN'],
  ['Aux Pump 01', 'STOP'],
  ['Chiller Unit A', 'RUN'],
  ['Chiller Unit B', 'FAULT'],
  ['HVAC System', 'RUN'],
] as const;

const kTicker = [
  '08:00:12 Chiller Unit A started',
  '08:03:47 AHU-2 filter differential high',
  '08:10:05 Main Pump 02 changeover',
  '08:15:33 Chiller Unit B trip',
  '08:21:09 Lighting schedule applied',
];

export default function MatrixDashboard({ texts, tags }: DashboardProps) {
  return (
    <div className="tv-matrix">
      <header>
        <h1 data-testid="dash-title">{texts.mainTitle}</h1>
        <span className="tv-matrix-status">{texts.systemStatus}</span>
      </header>
      <main>
        <section>
          <h2>{texts.leftPanelTitle}</h2>
          {kLiveTags._native_matrix.map((tag) => (
            <div key={tag.id} className="tv-matrix-row">
              <span>{tag.id}</span>
              <LiveValue tags={tags} tag={tag} />
            </div>
          ))}
        </section>
        <div className="tv-matrix-core">
          <div className="tv-matrix-ring" />
          <span>{texts.centerCoreLabel}</span>
        </div>
        <section>
          <h2>{texts.rightPanelTitle}</h2>
          <Fixed>
            {kEquipment.map(([name, state]) => (
              <div key={name} className="tv-matrix-row" data-testid="matrix-equipment">
                <span>{name}</span>
                <b className={`tv-matrix-${state.toLowerCase()}`}>{state}</b>
              </div>
            ))}
          </Fixed>
        </section>
      </main>
      <footer>
        <span className="tv-matrix-ticker-label">{texts.bottomTickerLabel}</span>
        <Fixed className="tv-matrix-ticker">
          <div>{kTicker.join('   ///   ')}</div>
        </Fixed>
      </footer>
    </div>
  );
}
