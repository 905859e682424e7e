// The protocol plug-in catalogue with one switch per entry that has shipped.
import type { PluginConfig } from '../../api/comm';
import { togglePlugin, type CommDeps } from '../../settings/comm/commActions';
import { Switch } from './CommFields';

export function PluginPage({ plugins, setPlugins, deps, t }: { plugins: PluginConfig[]; setPlugins: (p: PluginConfig[]) => void; deps: CommDeps; t: (key: string) => string }) {
  return (
    <div data-testid="comm-plugin-page">
      <div className="tv-comm-section">
        <h3>{t('comm.plugins.title')}</h3>
      </div>
      {plugins.map((p) => (
        <div key={p.id} className="tv-comm-card">
          <div className="tv-comm-card-head">
            <span className="title">{p.name}</span>
            {!p.coming_soon && (
              <Switch
                on={p.installed}
                onClick={() =>
                  void togglePlugin(deps, p).then((next) => {
                    if (next) setPlugins(next);
                  })
                }
              />
            )}
          </div>
          <div className="tv-comm-hint">{p.desc}</div>
          <div className="tv-comm-hint">{t(p.coming_soon ? 'comm.plugins.comingSoon' : p.installed ? 'comm.plugins.installed' : 'comm.plugins.notInstalled')}</div>
        </div>
      ))}
    </div>
  );
}
