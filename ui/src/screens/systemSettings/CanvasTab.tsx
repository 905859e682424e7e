// The canvas tab: background and grid of the active page, merged into its canvasSettings.
import { fillText } from '../../canvas/runtime/controlTexts';
import { useI18n } from '../../i18n/I18nProvider';
import { Switch } from '../../kit/Switch';
import { useProjectStore } from '../../session/project/projectStore';
import { canvasLook, kBgSwatches, mergeCanvasSettings, type CanvasChange } from './rules/canvasSettings';

export interface CanvasTabProps {
  theme: string;
  isLoggedIn: boolean;
  markUnsaved: () => void;
}

export function CanvasTab({ theme, isLoggedIn, markUnsaved }: CanvasTabProps) {
  const { t } = useI18n();
  const page = useProjectStore((s) => s.pages.find((p) => p.id === s.activePageId && !p.isFolder));
  if (!isLoggedIn || !page) return <div className="tv-sys-note tv-sys-canvas-none">{t('sys.canvas.none')}</div>;

  const look = canvasLook(page, theme);
  const change = (c: CanvasChange) => {
    const store = useProjectStore.getState();
    store.setPages(mergeCanvasSettings(store.pages, page.id, c));
    markUnsaved();
  };

  return (
    <section className="tv-sys-section" data-testid="sys-canvas">
      <div className="tv-sys-row-label">{fillText(t('sys.canvas.page'), { name: typeof page.name === 'string' ? page.name : page.id })}</div>
      <div className="tv-sys-block-title">{t('sys.canvas.bg')}</div>
      <div className="tv-sys-colour">
        <input type="color" aria-label={t('sys.canvas.bg')} value={look.bgColor} onChange={(e) => change({ bgColor: e.target.value })} />
        <input
          type="text"
          className="tv-sys-colour-text"
          aria-label={`${t('sys.canvas.bg')} text`}
          value={look.bgColor}
          onChange={(e) => change({ bgColor: e.target.value })}
        />
        {kBgSwatches.map((colour) => (
          <button
            key={colour}
            type="button"
            className={`tv-sys-swatch${look.bgColor === colour ? ' active' : ''}`}
            style={{ background: colour }}
            title={colour}
            aria-label={colour}
            onClick={() => change({ bgColor: colour })}
          />
        ))}
        <button type="button" className="tv-btn" onClick={() => change({ bgColor: undefined })}>
          {t('sys.canvas.themeLinked')}
        </button>
      </div>
      <div className="tv-sys-row">
        <div className="tv-sys-row-text">
          <div className="tv-sys-row-label">{t('sys.canvas.grid')}</div>
          <div className="tv-sys-note">{t('sys.canvas.gridNote')}</div>
        </div>
        <Switch on={look.showGrid} label={t('sys.canvas.grid')} onClick={() => change({ showGrid: !look.showGrid })} />
      </div>
      {look.showGrid && (
        <div className="tv-sys-colour">
          <span>{t('sys.canvas.gridColor')}</span>
          <input type="color" aria-label={t('sys.canvas.gridColor')} value={look.gridColor} onChange={(e) => change({ gridColor: e.target.value })} />
          <button type="button" className="tv-btn" onClick={() => change({ gridColor: undefined })}>
            {t('sys.canvas.gridReset')}
          </button>
        </div>
      )}
    </section>
  );
}
