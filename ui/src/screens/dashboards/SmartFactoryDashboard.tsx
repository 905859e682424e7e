// The smart-factory showpiece: four navigation labels, 40 bars of random height and fixed
// production, OEE, defect and weather figures.
import { useMemo } from 'react';

import type { DashboardProps } from './dashboardProps';
import { Fixed } from './Fixed';
import './smartFactory.css';

const kFigures = [
  ['생산량', '12,480 EA'],
  ['OEE', '87.4 %'],
  ['불량률', '0.62 %'],
  ['날씨', '맑음 18 °C'],
] as const;

export default function SmartFactoryDashboard({ texts }: DashboardProps) {
  const bars = useMemo(() => Array.from({ length: 40 }, () => 10 + Math.random() * 90), []);
  return (
    <div className="tv-factory">
      <header>
        <h1 data-testid="dash-title">
          {texts.mainTitle} <em>Beta</em>
        </h1>
        <span>{texts.subTitle}</span>
        <nav>
          {[texts.nav1, texts.nav2, texts.nav3, texts.nav4].map((label, i) => (
            <span key={i}>{label}</span>
          ))}
        </nav>
      </header>
      <Fixed className="tv-factory-figures">
        {kFigures.map(([name, value]) => (
          <div key={name}>
            <span>{name}</span>
            <b>{value}</b>
          </div>
        ))}
      </Fixed>
      <Fixed className="tv-factory-bars">
        {bars.map((h, i) => (
          <div key={i} style={{ height: `${h}%` }} />
        ))}
      </Fixed>
    </div>
  );
}
