// The canvas's zoom buttons (edit: minus, percentage, plus; monitoring: zoom in and out) and its
// custom scroll bars.
import { useRef } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { editZoomButtons, kScrollBar, panFromThumb, type ScrollBar } from './zoomControls';

const kButton: React.CSSProperties = { minWidth: 32, height: 28, border: '1px solid #334155', borderRadius: 6, background: 'rgba(15,23,42,0.85)', color: '#e2e8f0', cursor: 'pointer' };

export function ZoomButtons({ isEditMode, zoom, onStep, onReset }: { isEditMode: boolean; zoom: number; onStep: (direction: 'in' | 'out') => void; onReset: () => void }) {
  const { t } = useI18n();
  const box: React.CSSProperties = { position: 'absolute', right: 16, bottom: 20, display: 'flex', gap: 6, zIndex: 5 };
  if (isEditMode) {
    const enabled = editZoomButtons(zoom);
    return (
      <div className="tv-canvas-zoom" data-testid="canvas-zoom" style={box}>
        <button type="button" style={kButton} aria-label={t('canvas.zoomMinus')} disabled={!enabled.minusEnabled} onClick={() => onStep('out')}>
          −
        </button>
        <button type="button" style={kButton} title={t('canvas.zoomReset')} data-testid="canvas-zoom-percent" onClick={onReset}>
          {Math.round(zoom)}%
        </button>
        <button type="button" style={kButton} aria-label={t('canvas.zoomPlus')} disabled={!enabled.plusEnabled} onClick={() => onStep('in')}>
          +
        </button>
      </div>
    );
  }
  return (
    <div className="tv-canvas-zoom" data-testid="canvas-zoom" style={{ ...box, flexDirection: 'column' }}>
      <button type="button" style={kButton} onClick={() => onStep('in')}>
        {t('canvas.zoomIn')}
      </button>
      <button type="button" style={kButton} onClick={() => onStep('out')}>
        {t('canvas.zoomOut')}
      </button>
    </div>
  );
}

export function ScrollBars({ bars, pan, stage, onPan }: { bars: ScrollBar[]; pan: { x: number; y: number }; stage: { width: number; height: number }; onPan: (axis: 'x' | 'y', value: number) => void }) {
  const dragging = useRef<{ axis: 'x' | 'y'; from: number; start: number; bar: ScrollBar } | undefined>(undefined);
  return (
    <>
      {bars.map((bar) => {
        const horizontal = bar.axis === 'x';
        const t = kScrollBar.thickness;
        return (
          <div
            key={bar.axis}
            data-testid={`canvas-scroll-${bar.axis}`}
            style={{ position: 'absolute', left: horizontal ? 0 : stage.width - t, top: horizontal ? stage.height - t : 0, width: horizontal ? bar.track : t, height: horizontal ? t : bar.track, background: 'rgba(100,116,139,0.15)', zIndex: 4 }}
          >
            <div
              style={{ position: 'absolute', [horizontal ? 'left' : 'top']: bar.thumbStart, [horizontal ? 'width' : 'height']: bar.thumbLength, [horizontal ? 'height' : 'width']: t, borderRadius: t / 2, background: 'rgba(148,163,184,0.6)', cursor: 'pointer' }}
              onPointerDown={(e) => {
                e.currentTarget.setPointerCapture(e.pointerId);
                dragging.current = { axis: bar.axis, from: horizontal ? e.clientX : e.clientY, start: horizontal ? pan.x : pan.y, bar };
              }}
              onPointerMove={(e) => {
                const d = dragging.current;
                if (!d) return;
                onPan(d.axis, panFromThumb(d.bar, d.start, (d.axis === 'x' ? e.clientX : e.clientY) - d.from));
              }}
              onPointerUp={() => {
                dragging.current = undefined;
              }}
            />
          </div>
        );
      })}
    </>
  );
}
