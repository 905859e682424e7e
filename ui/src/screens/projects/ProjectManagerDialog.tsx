// The project manager: the known projects with create, browse, rename, delete and remove.
// Opening a project only hands it to the owner (the login picks it up).
import { FolderOpen, Info, RefreshCw, X } from 'lucide-react';
import { useLayoutEffect, useMemo, useState } from 'react';

import { projectsApi } from '../../api/projects';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { isDesktop as platformIsDesktop } from '../../platform/desktop';
import { readLocal, writeLocal } from '../../platform/storage';
import { kAppVersion } from '../../platform/version';
import { displayName, isIncompatible, type ProjectListItem } from '../../session/project/projectList';
import {
  browseProject,
  createProject,
  deleteProject,
  loadProjectList,
  refreshProjectList,
  removeFromList,
  renameProject,
  selectProject,
  useProjectListStore,
  type ListEnv,
} from '../../session/project/projectListStore';
import { CloudProjectsTab } from './CloudProjectsTab';
import { NewProjectDialog } from './NewProjectDialog';
import { DeleteConfirm, NoticeBox, RemoveConfirm, RenameDialog } from './ProjectActionDialogs';
import { fill } from './texts';
import { useProjectActionEnv } from './useProjectActions';
import { importPackage } from '../../session/project/projectActions';
import './projects.css';
import { useDragOffset } from '../../kit/useDragOffset';

export interface ProjectManagerDialogProps {
  open: boolean;
  onOpen: (project: ProjectListItem) => void;
  onClose: () => void;
  isDesktop?: boolean;
}

type Pending =
  | { kind: 'none' }
  | { kind: 'notice'; text: string }
  | { kind: 'delete' | 'remove' | 'rename'; item: ProjectListItem }
  | { kind: 'new' };

export function ProjectManagerDialog({ open, onOpen, onClose, isDesktop = platformIsDesktop }: ProjectManagerDialogProps) {
  const { t } = useI18n();
  const env = useMemo<ListEnv>(
    () => ({ api: projectsApi, isDesktop, now: Date.now, t, appVersion: kAppVersion, readLocal, writeLocal }),
    [isDesktop, t],
  );
  const { projects, selectedId } = useProjectListStore();
  const [pending, setPending] = useState<Pending>({ kind: 'none' });
  const [menu, setMenu] = useState<{ x: number; y: number; item: ProjectListItem } | null>(null);
  const [tab, setTab] = useState<'local' | 'cloud'>('local');
  const switchTab = (next: 'local' | 'cloud') => {
    if (next === tab) return;
    selectProject(env, null);
    setMenu(null);
    setTab(next);
  };
  const { transform, handlers: dragHandlers } = useDragOffset();
  const actionEnv = useProjectActionEnv();

  useLayoutEffect(() => {
    if (open) loadProjectList(env);
  }, [open, env]);

  // The context menu closes on a click elsewhere.
  useLayoutEffect(() => {
    if (!menu) return;
    const close = () => setMenu(null);
    window.addEventListener('click', close);
    return () => window.removeEventListener('click', close);
  }, [menu]);

  if (!open) return null;
  const selected = projects.find((p) => p.id === selectedId) ?? null;
  const notice = (text: string) => setPending({ kind: 'notice', text });
  const openItem = (item: ProjectListItem | null) => {
    if (item) onOpen(item);
    else onClose();
  };
  const dialogOpen = pending.kind !== 'none';

  const rowProps = (item: ProjectListItem) => {
    if (isIncompatible(item.version)) return {};
    return {
      onClick: () => selectProject(env, item.id),
      onDoubleClick: () => {
        selectProject(env, item.id);
        openItem(item);
      },
      onContextMenu: (event: React.MouseEvent) => {
        event.preventDefault();
        selectProject(env, item.id);
        setMenu({ x: event.clientX, y: event.clientY, item });
      },
    };
  };

  const openFolder = async (item: ProjectListItem) => {
    if (!isDesktop) return notice(t('projects.openFolderDesktopOnly'));
    try {
      const reply = await env.api.openFolder(item.path ?? '');
      if (!reply?.success) notice(t('projects.openFolderFailed'));
    } catch {
      notice(t('projects.openFolderFailed'));
    }
  };

  const browse = async () => {
    if (!isDesktop) return notice(t('projects.browseDesktopOnly'));
    const chosen = await browseProject(env).catch(() => null);
    if (chosen) onClose();
  };

  // The imported project is selected once the refresh lists it.
  const importBackup = async () => {
    const name = await importPackage(actionEnv);
    if (name === null) return;
    await refreshProjectList(env);
    const item = useProjectListStore.getState().projects.find((p) => p.name === name);
    if (item) selectProject(env, item.id);
    onClose();
  };

  const rename = async (item: ProjectListItem, name: string) => {
    setPending({ kind: 'none' });
    try {
      const outcome = await renameProject(env, item.id, name, displayName(item, t));
      if (!outcome.ok) notice(fill(t('projects.renameFailed'), { message: outcome.message || t('projects.unknownError') }));
    } catch {
      notice(t('projects.renameError'));
    }
  };

  return (
    <>
      <Modal
        width={740}
        testId="project-manager"
        onEscape={dialogOpen ? undefined : onClose}
        panelStyle={{ height: 460, display: 'flex', flexDirection: 'column', transform, position: 'relative' }}
      >
        <div
          className="tv-dialog-header"
          {...dragHandlers}
        >
          <FolderOpen size={18} />
          <span className="tv-dialog-title">{t('projects.title')}</span>
          <button type="button" className="tv-icon-btn" data-testid="project-tip" onClick={() => notice(t('projects.tip'))}>
            <Info size={16} />
          </button>
          <button type="button" className="tv-icon-btn" title={t('projects.refresh')} onClick={() => void refreshProjectList(env)}>
            <RefreshCw size={16} />
          </button>
          <button type="button" className="tv-icon-btn" aria-label="close" onClick={onClose}>
            <X size={16} />
          </button>
        </div>
        <div className="tv-project-tabs" role="tablist">
          <button type="button" role="tab" aria-selected={tab === 'local'} className={`tv-tab${tab === 'local' ? ' active' : ''}`} onClick={() => switchTab('local')}>
            {t('projects.tabLocal')}
          </button>
          <button type="button" role="tab" aria-selected={tab === 'cloud'} data-testid="tab-cloud" className={`tv-tab${tab === 'cloud' ? ' active' : ''}`} onClick={() => switchTab('cloud')}>
            {t('cloud.tab')}
          </button>
        </div>
        {tab === 'cloud' && <CloudProjectsTab isDesktop={isDesktop} onOpen={openItem} notice={notice} />}
        {tab === 'local' && (<>
        <div className="tv-project-caption">
          <span>{t('projects.localCaption')}</span>
          <span className="tv-project-hint">{t('projects.localHint')}</span>
        </div>
        <div className="tv-project-list" onScroll={() => setMenu(null)} data-testid="project-list">
          <table>
            <thead>
              <tr>
                <th>{t('projects.colName')}</th>
                <th>{t('projects.colPath')}</th>
                <th>{t('projects.colVersion')}</th>
              </tr>
            </thead>
            <tbody>
              {projects.map((item) => {
                const incompatible = isIncompatible(item.version);
                return (
                  <tr
                    key={item.id}
                    data-testid="project-row"
                    data-id={item.id}
                    aria-selected={item.id === selectedId}
                    aria-disabled={incompatible || undefined}
                    className={`${item.id === selectedId ? 'selected' : ''}${incompatible ? ' incompatible' : ''}`}
                    {...rowProps(item)}
                  >
                    <td>
                      {displayName(item, t)}
                      {incompatible && <span className="tv-badge tv-project-badge">{t('projects.incompatible')}</span>}
                    </td>
                    <td>{item.path ?? ''}</td>
                    <td>{item.version ?? kAppVersion}</td>
                  </tr>
                );
              })}
            </tbody>
          </table>
          {projects.length === 0 && <div className="tv-empty">{t('projects.empty')}</div>}
        </div>
        <div className="tv-dialog-buttons">
          <button type="button" className="tv-btn" onClick={() => setPending({ kind: 'new' })}>
            {t('projects.create')}
          </button>
          {isDesktop && (
            <button type="button" className="tv-btn" onClick={() => void browse()}>
              {t('projects.browse')}
            </button>
          )}
          {isDesktop && (
            <button type="button" className="tv-btn" data-testid="project-import" onClick={() => void importBackup()}>
              {t('projectActions.importButton')}
            </button>
          )}
          <span className="tv-header-spacer" />
          <button type="button" className="tv-btn tv-btn-primary" disabled={!selected} onClick={() => openItem(selected)}>
            {t('projects.select')}
          </button>
        </div>
        </>)}
      </Modal>
      {menu && (
        <ul className="tv-project-menu" role="menu" style={{ left: menu.x, top: menu.y }} data-testid="project-menu">
          {[
            ['projects.menuOpenFolder', () => void openFolder(menu.item)],
            ['projects.menuRename', () => setPending({ kind: 'rename', item: menu.item })],
            ['projects.menuRemove', () => setPending({ kind: 'remove', item: menu.item })],
            ['projects.menuDelete', () => setPending({ kind: 'delete', item: menu.item })],
          ].map(([key, run]) => (
            <li key={key as string} role="menuitem" onClick={run as () => void}>
              {t(key as string)}
            </li>
          ))}
        </ul>
      )}
      {pending.kind === 'notice' && <NoticeBox text={pending.text} onClose={() => setPending({ kind: 'none' })} />}
      {pending.kind === 'delete' && (
        <DeleteConfirm
          name={displayName(pending.item, t)}
          onCancel={() => setPending({ kind: 'none' })}
          onConfirm={() => {
            setPending({ kind: 'none' });
            void deleteProject(env, pending.item.id);
          }}
        />
      )}
      {pending.kind === 'remove' && (
        <RemoveConfirm
          name={displayName(pending.item, t)}
          onCancel={() => setPending({ kind: 'none' })}
          onConfirm={() => {
            setPending({ kind: 'none' });
            removeFromList(env, pending.item.id);
          }}
        />
      )}
      {pending.kind === 'rename' && (
        <RenameDialog initial={displayName(pending.item, t)} onCancel={() => setPending({ kind: 'none' })} onConfirm={(name) => void rename(pending.item, name)} />
      )}
      <NewProjectDialog
        open={pending.kind === 'new'}
        projects={projects}
        onCancel={() => setPending({ kind: 'none' })}
        onCreate={(name) => {
          setPending({ kind: 'none' });
          void createProject(env, name).then(() => onClose());
        }}
      />
    </>
  );
}
