// The cyber operating-system showpiece: two live load figures, a millisecond clock, a reticle and
// fixed console lines.
import type { DashboardProps } from './dashboardProps';
import { Fixed } from './Fixed';
import { LiveValue } from './LiveValue';
import { kLiveTags } from './rules/liveTags';
import { cyberClock, monthDayYear } from './rules/figures';
import { useNow } from './useNow';
import './cyber.css';

const kConsole = ['> BOOT SEQUENCE OK', '> NEURAL LINK ESTABLISHED', '> FIREWALL LAYER 3 ACTIVE', '> GRID HANDSHAKE 0x7F3A', '> AWAITING OPERATOR INPUT'];

export default function CyberDashboard({ texts, tags }: DashboardProps) {
  const now = useNow(1000);
  const [cpu, mem] = kLiveTags._native_cyber;
  return (
    <div className="tv-cyber">
      <header>
        <div className="tv-cyber-sub">{texts.subTitle}</div>
        <h1 data-testid="dash-title">{texts.mainTitle}</h1>
        <div className="tv-cyber-clock">
          <span data-testid="cyber-clock">{cyberClock(now)}</span> <span>{monthDayYear(now)}</span>
        </div>
      </header>
      <main>
        <section className="tv-cyber-panel">
          <h2>{texts.panel1Title}</h2>
          <div className="tv-cyber-row">
            <span>{texts.loadLabel}</span>
            <LiveValue tags={tags} tag={cpu} />
          </div>
          <div className="tv-cyber-row">
            <span>{texts.memLabel}</span>
            <LiveValue tags={tags} tag={mem} />
          </div>
          <Fixed className="tv-cyber-row">
            <span>{texts.syncLabel}</span>
            <b>98.2 %</b>
          </Fixed>
        </section>
        <div className="tv-cyber-reticle" aria-hidden>
          <div />
          <div />
          <div />
        </div>
        <section className="tv-cyber-panel">
          <h2>{texts.panel2Title}</h2>
          <Fixed>
            <div className="tv-cyber-threat">
              <span>{texts.threatTitle}</span>
              <b>{texts.threatStatus}</b>
            </div>
            <pre className="tv-cyber-console">{kConsole.join('\n')}</pre>
          </Fixed>
          <button type="button" className="tv-cyber-btn">
            {texts.btnText}
          </button>
        </section>
      </main>
      <Fixed className="tv-cyber-footer">
        <span>LAT 37.5665 N / LON 126.9780 E</span>
      </Fixed>
    </div>
  );
}
