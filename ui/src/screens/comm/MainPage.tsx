// The first page: the data collection engine and one card per protocol.
import { useState } from 'react';

import { engineMode, setEngineMode, type CommDeps } from '../../settings/comm/commActions';
import { Switch } from './CommFields';

export const kProtocolCards = ['tcp', 'rtu', 'bacnet_ip', 'restapi', 'lonworks', 'development'] as const;

export function MainPage({ deps, t, commType, visible, onOpen }: { deps: CommDeps; t: (key: string) => string; commType: string | null; visible: (page: string) => boolean; onOpen: (page: string) => void }) {
  const [mode, setMode] = useState(() => engineMode(deps));
  const next = mode === 'native' ? 'external' : 'native';
  return (
    <div data-testid="comm-main-page">
      <h3>{t('comm.main.title')}</h3>
      <div className="tv-comm-hint">{t('comm.main.subtitle')}</div>
      <div className="tv-comm-section">
        <h3>{t('comm.main.engine')}</h3>
        <span className="tv-comm-enable">
          <span>{t(mode === 'native' ? 'comm.engine.native' : 'comm.engine.external')}</span>
          <Switch
            on={mode === 'native'}
            onClick={() => {
              setMode(next);
              void setEngineMode(deps, next);
            }}
          />
        </span>
      </div>
      <div className="tv-comm-section">
        <h3>{t('comm.main.protocols')}</h3>
      </div>
      <div className="tv-comm-cards">
        {kProtocolCards.filter(visible).map((page) => (
          <button key={page} type="button" className={`tv-comm-protocol${commType === page ? ' in-use' : ''}`} onClick={() => onOpen(page)}>
            <strong>{t(`comm.name.${page}`)}</strong>
            {commType === page && <span className="tv-comm-badge"> {t('comm.main.inUse')}</span>}
            <div className="tv-comm-hint">{t(`comm.card.${page}`)}</div>
          </button>
        ))}
      </div>
    </div>
  );
}
