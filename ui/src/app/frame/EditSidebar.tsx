import { AlertTriangle, Bell, Database, Network, Tags, Thermometer, Zap } from 'lucide-react';
import { useLayoutEffect, useState, type ReactNode } from 'react';

import { openExternalFolder } from '../../api/system';
import { useI18n } from '../../i18n/I18nProvider';
import { isDesktop } from '../../platform/desktop';
import { DragHandle } from './DragHandle';
import { showFeature } from './featureDialogs';
import { protocolSummary, type CommState } from './protocolSummary';
import { editSidebarDrag, editSidebarShownWidth } from './sidebarDrag';

export interface EditSidebarProps {
  width: number;
  comm: CommState;
  projectPath: string | undefined;
  bemsOn: boolean;
  psychrometricOn: boolean;
  onClose: (width: number) => void;
  onWidth: (width: number) => void;
  onNavigate: (path: string) => void;
  onOpenTool: (tool: 'tag' | 'comm' | 'collection') => void;
  tab?: 'project' | 'library';
  onTab?: (tab: 'project' | 'library') => void;
  // The palette embedded in the "그래픽" tab.
  library?: ReactNode;
}

export function EditSidebar(p: EditSidebarProps) {
  const { t } = useI18n();
  const [menuAt, setMenuAt] = useState<{ x: number; y: number } | null>(null);
  const summary = protocolSummary(p.comm);

  useLayoutEffect(() => {
    if (!menuAt) return;
    const close = () => setMenuAt(null);
    window.addEventListener('mousedown', close);
    return () => window.removeEventListener('mousedown', close);
  }, [menuAt]);

  const canReveal = isDesktop && !!p.projectPath && p.projectPath !== '.';
  return (
    <aside
      className="tv-sidebar tv-edit-sidebar"
      data-testid="edit-sidebar"
      style={{ width: editSidebarShownWidth(p.width) }}
      onContextMenu={(event) => {
        if (!canReveal) return;
        event.preventDefault();
        setMenuAt({ x: event.clientX, y: event.clientY });
      }}
    >
      <div className="tv-side-tabs">
        <button type="button" className={`tv-side-tab${p.tab !== 'library' ? ' active' : ''}`} onClick={() => p.onTab?.('project')}>
          {t('frame.tab.project')}
        </button>
        {p.library && (
          <button type="button" className={`tv-side-tab${p.tab === 'library' ? ' active' : ''}`} data-testid="side-tab-library" onClick={() => p.onTab?.('library')}>
            {t('sidebar.graphicPalette')}
          </button>
        )}
      </div>
      {p.tab === 'library' && p.library}
      {p.tab !== 'library' && (
        <>
          <div className="tv-side-heading">{t('sidebar.settings')}</div>
          <section className="tv-side-group">
            <div className="tv-side-group-title">COMMUNICATION</div>
            <button type="button" className="tv-side-item" data-testid="side-comm" onClick={() => p.onOpenTool('comm')}>
              <Network size={14} /> {t('sidebar.commSettings')}
            </button>
            {summary ? (
              <div className="tv-protocol" data-testid="protocol-summary">
                <div className="tv-protocol-name">{summary.name}</div>
                {summary.detail && <div className="tv-protocol-detail">{summary.detail}</div>}
              </div>
            ) : (
              <div className="tv-protocol-warning" title={t('frame.protocolNeededTitle')} onClick={() => p.onOpenTool('comm')}>
                <AlertTriangle size={14} /> {t('frame.protocolNeeded')}
              </div>
            )}
          </section>
          <section className="tv-side-group">
            <div className="tv-side-group-title">TAG MANAGEMENT</div>
            <button type="button" className="tv-side-item" data-testid="side-tag" onClick={() => p.onOpenTool('tag')}>
              <Tags size={14} /> {t('sidebar.tagSettings')}
            </button>
          </section>
          <section className="tv-side-group">
            <div className="tv-side-group-title">DATA COLLECTION</div>
            <button type="button" className="tv-side-item" data-testid="side-collection" onClick={() => p.onOpenTool('collection')}>
              <Database size={14} /> {t('sidebar.dataCollection')}
            </button>
          </section>
          <section className="tv-side-group">
            <div className="tv-side-group-title">{t('alarms.sidebar.title')}</div>
            <button type="button" className="tv-side-item" data-testid="side-alarm" onClick={() => showFeature('alarmRules')}>
              <Bell size={14} /> {t('alarms.sidebar.open')}
            </button>
          </section>
          {p.bemsOn && (
            <section className="tv-side-group">
              <div className="tv-side-group-title">ENERGY MANAGEMENT</div>
              <button type="button" className="tv-side-item" onClick={() => p.onNavigate('/edit/bems')}>
                <Zap size={16} /> {t('frame.bems')}
              </button>
            </section>
          )}
          {p.psychrometricOn && (
            <section className="tv-side-group">
              <div className="tv-side-group-title">HVAC DIAGNOSTICS</div>
              <button type="button" className="tv-side-item" onClick={() => p.onNavigate('/edit/psychrometric')}>
                <Thermometer size={16} /> {t('frame.psychrometric')}
              </button>
            </section>
          )}
        </>
      )}
      {menuAt && (
        <div className="tv-context-menu" style={{ left: menuAt.x, top: menuAt.y }} onMouseDown={(e) => e.stopPropagation()}>
          <button
            type="button"
            className="tv-menu-item"
            onClick={() => {
              setMenuAt(null);
              if (p.projectPath) openExternalFolder(p.projectPath).catch(() => undefined);
            }}
          >
            {t('frame.openExplorer')}
          </button>
        </div>
      )}
      <DragHandle
        onDrag={(x) => {
          const next = editSidebarDrag(x);
          if (!next.open) p.onClose(next.width);
          else p.onWidth(next.width);
        }}
      />
    </aside>
  );
}
