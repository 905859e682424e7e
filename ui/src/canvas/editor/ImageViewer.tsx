// A zoomable image of the page shown large over the window: 25 %..500 % by its buttons or the
// wheel; a click on the background or "닫기" closes it.
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { imageViewerZoom } from './zoomControls';

export function ImageViewer({ src, onClose }: { src: string; onClose: () => void }) {
  const { t } = useI18n();
  const [zoom, setZoom] = useState(100);
  const [natural, setNatural] = useState<{ w: number; h: number } | undefined>();
  return (
    <div
      className="tv-image-viewer"
      data-testid="image-viewer"
      role="dialog"
      style={{ position: 'fixed', inset: 0, zIndex: 1000, background: 'rgba(0,0,0,0.8)', display: 'flex', flexDirection: 'column', alignItems: 'center', justifyContent: 'center' }}
      onClick={(e) => {
        if (e.target === e.currentTarget) onClose();
      }}
      onWheel={(e) => setZoom((z) => imageViewerZoom(z, e.deltaY < 0 ? 'wheelUp' : 'wheelDown'))}
    >
      <div style={{ position: 'absolute', top: 16, right: 16, display: 'flex', gap: 8, alignItems: 'center', color: '#e2e8f0' }}>
        <button type="button" aria-label={t('canvas.imageViewer.zoomOut')} onClick={() => setZoom((z) => imageViewerZoom(z, 'minus'))}>
          −
        </button>
        <span data-testid="image-viewer-zoom" style={{ minWidth: 48, textAlign: 'center' }}>
          {zoom}%
        </span>
        <button type="button" aria-label={t('canvas.imageViewer.zoomIn')} onClick={() => setZoom((z) => imageViewerZoom(z, 'plus'))}>
          +
        </button>
        <button type="button" aria-label={t('canvas.imageViewer.actualSize')} onClick={() => setZoom(imageViewerZoom(zoom, 'actual'))}>
          1:1
        </button>
        <button type="button" onClick={onClose}>
          {t('canvas.imageViewer.close')}
        </button>
      </div>
      <div style={{ maxWidth: '90vw', maxHeight: '80vh', overflow: 'auto' }} onClick={(e) => e.target === e.currentTarget && onClose()}>
        <img src={src} alt="" data-testid="image-viewer-image" draggable={false}
          onLoad={(e) => setNatural({ w: e.currentTarget.naturalWidth, h: e.currentTarget.naturalHeight })}
          style={{ display: 'block', width: natural ? (natural.w * zoom) / 100 : undefined, height: natural ? (natural.h * zoom) / 100 : undefined }}
        />
      </div>
      <div style={{ position: 'absolute', bottom: 16, color: '#cbd5e1', fontSize: 13 }}>{t('canvas.imageViewer.hint')}</div>
    </div>
  );
}
