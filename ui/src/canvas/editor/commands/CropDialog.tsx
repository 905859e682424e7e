// "이미지 자르기": the image at 95 % of the dialog area with a crop frame of eight handles.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';

import { useI18n } from '../../../i18n/I18nProvider';
import { fill } from '../../../i18n/translate';
import { Modal } from '../../../kit/Modal';
import { cropReportValues, displayScale, dragFrame, gripAt, handlePoint, kHandles, roundFrame, startFrame, type Grip, type Rect } from './cropRules';
import { cropToPng, loadImage } from './imageFiles';
import './editCommands.css';

export interface CropDialogProps {
  src: string;
  onApply: (png: string, width: number, height: number) => void;
  onClose: () => void;
}

export function CropDialog({ src, onApply, onClose }: CropDialogProps) {
  const { t } = useI18n();
  const [image, setImage] = useState<HTMLImageElement | null | undefined>(undefined);
  const [frame, setFrame] = useState<Rect | undefined>();
  const [area, setArea] = useState({ width: 0, height: 0 });
  const areaRef = useRef<HTMLDivElement>(null);
  const press = useRef<{ grip: Grip; from: { x: number; y: number }; frame: Rect } | undefined>(undefined);

  useEffect(() => {
    let live = true;
    void loadImage(src).then((loaded) => {
      if (!live) return;
      setImage(loaded);
      if (loaded) setFrame(startFrame({ width: loaded.naturalWidth, height: loaded.naturalHeight }));
    });
    return () => {
      live = false;
    };
  }, [src]);

  useLayoutEffect(() => {
    const el = areaRef.current;
    if (!el) return;
    const measure = () => setArea({ width: el.clientWidth, height: el.clientHeight });
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, []);

  const size = image ? { width: image.naturalWidth, height: image.naturalHeight } : undefined;
  const scale = size ? displayScale(size, area) : 1;

  useEffect(() => {
    if (!size) return;
    const onMove = (e: MouseEvent) => {
      const p = press.current;
      if (!p) return;
      setFrame(dragFrame(p.frame, p.grip, (e.clientX - p.from.x) / scale, (e.clientY - p.from.y) / scale, size));
    };
    const onUp = () => {
      press.current = undefined;
    };
    window.addEventListener('mousemove', onMove);
    window.addEventListener('mouseup', onUp);
    return () => {
      window.removeEventListener('mousemove', onMove);
      window.removeEventListener('mouseup', onUp);
    };
  }, [scale, size?.width, size?.height]);

  const onDown = (e: React.MouseEvent<HTMLDivElement>) => {
    if (!frame || e.button !== 0) return;
    const box = e.currentTarget.getBoundingClientRect();
    const grip = gripAt(frame, { x: (e.clientX - box.left) / scale, y: (e.clientY - box.top) / scale }, scale);
    if (!grip) return;
    e.preventDefault();
    press.current = { grip, from: { x: e.clientX, y: e.clientY }, frame };
  };

  const apply = () => {
    if (!image || !frame) return;
    const cut = roundFrame(frame);
    const png = cropToPng(image, cut);
    onClose();
    if (png) onApply(png, cut.width, cut.height);
  };

  return (
    <Modal width={720} testId="crop-dialog" onEscape={onClose} onBackdrop={onClose}>
      <h3 className="tv-edit-dialog-title">{t('editCmd.crop')}</h3>
      <div ref={areaRef} className="tv-crop-area">
        {image === undefined && <span>{t('editCmd.crop.loading')}</span>}
        {image === null && <span data-testid="crop-unreadable">{t('editCmd.crop.unreadable')}</span>}
        {image && size && frame && (
          <div className="tv-crop-stage" data-testid="crop-stage" style={{ width: size.width * scale, height: size.height * scale }} onMouseDown={onDown}>
            <img src={src} alt="" draggable={false} />
            <div className="tv-crop-frame" data-testid="crop-frame" style={{ left: frame.x * scale, top: frame.y * scale, width: frame.width * scale, height: frame.height * scale }} />
            {kHandles.map((handle) => {
              const p = handlePoint(frame, handle);
              return <div key={handle} className="tv-crop-handle" data-testid={`crop-handle-${handle}`} style={{ left: p.x * scale, top: p.y * scale, cursor: `${handle}-resize` }} />;
            })}
          </div>
        )}
      </div>
      {size && frame && (
        <p className="tv-crop-report" data-testid="crop-report">
          {fill(t('editCmd.crop.report'), cropReportValues(size, frame))}
        </p>
      )}
      <div className="tv-edit-dialog-buttons">
        <button type="button" data-testid="crop-reset" disabled={!size} onClick={() => size && setFrame(startFrame(size))}>
          {t('editCmd.crop.reset')}
        </button>
        <button type="button" onClick={onClose}>
          {t('editCmd.cancel')}
        </button>
        <button type="button" className="primary" data-testid="crop-apply" disabled={!image || !frame} onClick={apply}>
          {t('editCmd.crop.apply')}
        </button>
      </div>
    </Modal>
  );
}
