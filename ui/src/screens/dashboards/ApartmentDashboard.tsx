// The apartment showpiece: 15 floor slabs and a scanning readout redrawn every 1.5 s.
import type { DashboardProps } from './dashboardProps';
import { Fixed } from './Fixed';
import { apartmentLines, kApartmentFirstLines } from './rules/figures';
import { useTicking } from './useNow';
import './apartment.css';

export default function ApartmentDashboard({ texts }: DashboardProps) {
  const lines = useTicking(1500, () => apartmentLines(Math.random), kApartmentFirstLines);
  return (
    <div className="tv-apt">
      <header>
        <h1 data-testid="dash-title">{texts.mainTitle}</h1>
        <div>{texts.subTitle}</div>
      </header>
      <main>
        <div className="tv-apt-tower" aria-hidden>
          {Array.from({ length: 15 }, (_, i) => (
            <div key={i} />
          ))}
        </div>
        <Fixed className="tv-apt-readout">
          {lines.map((line) => (
            <div key={line} data-testid="apt-line">
              {line}
            </div>
          ))}
        </Fixed>
      </main>
    </div>
  );
}
