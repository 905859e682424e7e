// The cloud tab of the project manager: the catalogue's projects, and their synchronisation into
// a local project, which is then opened like a local one.
import { AlertTriangle } from 'lucide-react';
import { useEffect, useState } from 'react';

import { projectsApi } from '../../api/projects';
import { getServiceAddresses } from '../../api/update';
import { useI18n } from '../../i18n/I18nProvider';
import { SampleMark } from '../../kit/SampleMark';
import { writeLocal } from '../../platform/storage';
import type { ProjectListItem } from '../../session/project/projectList';
import { useProjectListStore } from '../../session/project/projectListStore';
import { kSyncStepMs, loadCatalogue, saveProjectList, syncCloudEntry, type CatalogueResult, type CloudEntry } from './cloudCatalogue';
import { fill } from './texts';
import './cloud.css';

export interface CloudProjectsTabProps {
  isDesktop: boolean;
  onOpen: (item: ProjectListItem) => void;
  notice: (text: string) => void;
}

type View = { kind: 'loading' } | CatalogueResult;

export function CloudProjectsTab({ isDesktop, onOpen, notice }: CloudProjectsTabProps) {
  const { t } = useI18n();
  const [base, setBase] = useState<string | undefined>(undefined);
  const [view, setView] = useState<View>({ kind: 'loading' });
  const [selected, setSelected] = useState<CloudEntry | null>(null);
  const [sync, setSync] = useState<{ name: string; percent: number } | null>(null);
  const [round, setRound] = useState(0);

  useEffect(() => {
    let live = true;
    setView({ kind: 'loading' });
    setSelected(null);
    // Offline nothing is asked, not even the catalogue's address.
    const online = navigator.onLine;
    (online ? getServiceAddresses() : Promise.resolve({ cloudCatalogueUrl: undefined }))
      .then((a) => a.cloudCatalogueUrl)
      .catch(() => undefined)
      .then((address) => {
        if (!live) return null;
        setBase(address);
        return loadCatalogue({
          base: address,
          online,
          fetch: (url, init) => fetch(url, init),
          setTimer: (run, ms) => window.setTimeout(run, ms),
          clearTimer: (h) => window.clearTimeout(h as number),
        });
      })
      .then((result) => {
        if (live && result) setView(result);
      });
    return () => {
      live = false;
    };
  }, [round]);

  // The overlay's figure rises by 10 every 150 ms while the sync runs.
  const syncing = sync !== null;
  useEffect(() => {
    if (!syncing) return;
    const timer = window.setInterval(() => setSync((s) => (s ? { ...s, percent: Math.min(100, s.percent + 10) } : s)), kSyncStepMs);
    return () => window.clearInterval(timer);
  }, [syncing]);

  const synchronise = async (entry: CloudEntry) => {
    if (!base || sync) return;
    setSync({ name: entry.name, percent: 0 });
    const item = await syncCloudEntry(
      {
        base,
        isDesktop,
        now: Date.now,
        wait: (ms) => new Promise((resolve) => window.setTimeout(resolve, ms)),
        post: (url, body) => fetch(url, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) }),
        createFolder: (name) => projectsApi.createFolder(name),
        list: () => useProjectListStore.getState().projects,
        save: (list) => saveProjectList(writeLocal, list),
      },
      entry,
    ).catch(() => null);
    setSync(null);
    if (!item) {
      notice(t('cloud.syncFailed'));
      return;
    }
    useProjectListStore.setState({ selectedId: item.id });
    writeLocal('scada_last_project', item.id);
    onOpen(item);
  };

  const entries = view.kind === 'listed' || view.kind === 'failed' ? view.entries : [];
  return (
    <>
      <div className="tv-project-caption">
        <span data-testid="cloud-caption">{fill(t('cloud.caption'), { address: base ?? t('cloud.noAddressShort') })}</span>
        <span className="tv-project-hint">{t('cloud.hint')}</span>
      </div>
      {view.kind === 'offline' && (
        <div className="tv-cloud-state" data-testid="cloud-offline">
          <strong>{t('cloud.offlineTitle')}</strong>
          <span>{t('cloud.offlineText')}</span>
        </div>
      )}
      {view.kind === 'unconfigured' && (
        <div className="tv-cloud-state" data-testid="cloud-unconfigured">
          {t('cloud.unconfigured')}
        </div>
      )}
      {view.kind === 'failed' && (
        <div className="tv-cloud-state warning" data-testid="cloud-failed" title={view.reason}>
          <AlertTriangle size={14} /> {t('cloud.failed')} <SampleMark />
        </div>
      )}
      <div className="tv-project-list" data-testid="cloud-list">
        <table>
          <thead>
            <tr>
              <th>{t('cloud.colName')}</th>
              <th>{t('cloud.colAddress')}</th>
              <th>{t('cloud.colVersion')}</th>
            </tr>
          </thead>
          <tbody>
            {entries.map((entry) => (
              <tr
                key={entry.id}
                data-testid="cloud-row"
                data-id={entry.id}
                aria-selected={selected?.id === entry.id}
                className={selected?.id === entry.id ? 'selected' : ''}
                onClick={() => setSelected(entry)}
                onDoubleClick={() => {
                  setSelected(entry);
                  void synchronise(entry);
                }}
              >
                <td>
                  {entry.name}
                  {entry.sample && <SampleMark />}
                </td>
                <td>{entry.path}</td>
                <td>{entry.version}</td>
              </tr>
            ))}
          </tbody>
        </table>
        {view.kind === 'loading' && <div className="tv-empty">{t('cloud.loading')}</div>}
        {view.kind === 'listed' && entries.length === 0 && <div className="tv-empty">{t('cloud.empty')}</div>}
      </div>
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" data-testid="cloud-refresh" onClick={() => setRound((r) => r + 1)}>
          {t('cloud.refresh')}
        </button>
        <span className="tv-header-spacer" />
        <button
          type="button"
          className="tv-btn tv-btn-primary"
          data-testid="cloud-select"
          disabled={!selected || syncing}
          onClick={() => selected && void synchronise(selected)}
        >
          {t('projects.select')}
        </button>
      </div>
      {sync && (
        <div className="tv-cloud-sync" data-testid="cloud-sync" role="status">
          <div className="tv-cloud-sync-box">
            <strong>{t('cloud.syncTitle')}</strong>
            <span>[{sync.name}]</span>
            <span>{t('cloud.syncText')}</span>
            <div className="tv-cloud-bar">
              <div style={{ width: `${sync.percent}%` }} />
            </div>
            <span data-testid="cloud-sync-percent">{sync.percent}%</span>
          </div>
        </div>
      )}
    </>
  );
}
