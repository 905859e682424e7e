// The palette as a window: embedded in the side panel, or docked to the right edge below the
// top offset, or floating. The title bar moves it (docking near the right edge, undocking when
// pulled away), three grips resize it, the close button closes it.
import { X } from 'lucide-react';
import { useLayoutEffect, useRef, useState, type PointerEvent } from 'react';

import { useI18n } from '../../../i18n/I18nProvider';
import { PalettePanel } from './PalettePanel';
import type { PaletteItem } from './paletteItems';
import { PaletteSymbolsContext, type PaletteSymbols } from './paletteSymbols';
import { defaultPaletteBox, dockedBox, nearRightEdge, resizeBox, undocks, type PaletteBox, type PaletteForm, type ResizeGrip } from './paletteWindow';

export interface PaletteWindowProps {
  open: boolean;
  onClose: () => void;
  onDockChange?: (docked: boolean) => void;
  topOffset: number;
  embedded?: boolean;
  onItemClick?: (item: PaletteItem) => void;
  // The type vocabulary and icons, from the symbol library.
  symbols: PaletteSymbols;
}

type Gesture =
  | { kind: 'move'; grabX: number; grabY: number }
  | { kind: 'resize'; grip: ResizeGrip; x: number; y: number; start: PaletteBox };

const kGrips: readonly ResizeGrip[] = ['right', 'bottom', 'corner'];

function useWindowWidth(): number {
  const [width, setWidth] = useState(() => window.innerWidth);
  useLayoutEffect(() => {
    const onResize = () => setWidth(window.innerWidth);
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);
  return width;
}

export function PaletteWindow(p: PaletteWindowProps) {
  if (!p.open) return null;
  return (
    <PaletteSymbolsContext.Provider value={p.symbols}>
      {p.embedded ? (
        <div className="tv-palette-embedded" data-testid="palette-embedded">
          <PalettePanel open={p.open} onItemClick={p.onItemClick} />
        </div>
      ) : (
        <FloatingPalette {...p} />
      )}
    </PaletteSymbolsContext.Provider>
  );
}

function FloatingPalette(p: PaletteWindowProps) {
  const { t } = useI18n();
  const windowWidth = useWindowWidth();
  const [form, setForm] = useState<PaletteForm>('docked');
  const [box, setBox] = useState<PaletteBox>(() => defaultPaletteBox(window.innerWidth, window.innerHeight));
  const [preview, setPreview] = useState(false);
  const gesture = useRef<Gesture | null>(null);
  const dockChange = useRef(p.onDockChange);
  dockChange.current = p.onDockChange;

  // Opened as a window it docks.
  useLayoutEffect(() => dockChange.current?.(true), []);

  const shown = form === 'docked' ? dockedBox(box, windowWidth, p.topOffset) : box;

  const onTitleDown = (e: PointerEvent<HTMLElement>) => {
    if (e.button !== 0 || (e.target as HTMLElement).closest('button')) return;
    e.currentTarget.setPointerCapture(e.pointerId);
    gesture.current = { kind: 'move', grabX: e.clientX - shown.x, grabY: e.clientY - shown.y };
  };
  const onGripDown = (grip: ResizeGrip) => (e: PointerEvent<HTMLElement>) => {
    if (e.button !== 0) return;
    e.stopPropagation();
    e.currentTarget.setPointerCapture(e.pointerId);
    gesture.current = { kind: 'resize', grip, x: e.clientX, y: e.clientY, start: shown };
  };
  const onMove = (e: PointerEvent<HTMLElement>) => {
    const g = gesture.current;
    if (!g) return;
    if (g.kind === 'resize') {
      const next = resizeBox(g.start, g.grip, e.clientX - g.x, e.clientY - g.y);
      setBox((b) => ({ ...b, width: next.width, height: next.height }));
      return;
    }
    const moved = { ...shown, x: e.clientX - g.grabX, y: e.clientY - g.grabY };
    if (form === 'docked') {
      if (!undocks(e.clientX, windowWidth, shown.width)) return;
      setForm('floating');
      setBox(moved);
      dockChange.current?.(false);
      return;
    }
    setBox(moved);
    setPreview(nearRightEdge(moved, windowWidth));
  };
  const onUp = () => {
    const g = gesture.current;
    gesture.current = null;
    if (g?.kind === 'move' && form === 'floating' && preview) {
      setForm('docked');
      dockChange.current?.(true);
    }
    setPreview(false);
  };

  return (
    <>
      {preview && (
        <div
          className="tv-palette-dock-preview"
          data-testid="palette-dock-preview"
          style={{ left: windowWidth - shown.width, top: p.topOffset, width: shown.width, height: shown.height }}
        />
      )}
      <div
        className="tv-palette-window"
        data-testid="palette-window"
        data-form={form}
        style={{ left: shown.x, top: shown.y, width: shown.width, height: shown.height }}
      >
        <div className="tv-palette-title" data-testid="palette-title" onPointerDown={onTitleDown} onPointerMove={onMove} onPointerUp={onUp} onPointerCancel={onUp}>
          <span className="tv-palette-title-text">{t('palette.title')}</span>
          <button type="button" className="tv-palette-icon-btn" title={t('palette.close')} aria-label={t('palette.close')} onClick={p.onClose}>
            <X size={14} />
          </button>
        </div>
        <PalettePanel open={p.open} floating={form === 'floating'} onItemClick={p.onItemClick} />
        {kGrips.map((grip) => (
          <div key={grip} className="tv-palette-grip" data-grip={grip} data-testid={`palette-grip-${grip}`} onPointerDown={onGripDown(grip)} onPointerMove={onMove} onPointerUp={onUp} onPointerCancel={onUp} />
        ))}
      </div>
    </>
  );
}
