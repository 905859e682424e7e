// The style tab's preview: the component alone, drawn by the canvas in monitoring mode with its
// roles on one simulated tag; ON/OFF set that tag, the zoom runs from 20 % to 300 %.
import { useLayoutEffect, useMemo, useRef, useState } from 'react';

import { kDesignWidth, stageSize } from '../../canvas/editor/editGeometry';
import { GraphicCanvas } from '../../canvas/editor/GraphicCanvas';
import type { ComponentRecord } from '../../canvas/model';
import type { RuntimeComponent } from '../../canvas/runtime/componentInputs';
import type { CanvasTheme } from '../../canvas/runtime/themeAdapt';
import { useI18n } from '../../i18n/I18nProvider';
import { symbolRegistry } from '../../symbols/registry';
import { kSimulatedTagId, kZoomMax, kZoomMin, previewPlacement, showsOnOff, zoomIn, zoomOut } from './rules/preview';

export interface PreviewPaneProps {
  copy: ComponentRecord;
  theme: CanvasTheme;
  simulatedOn: boolean;
  onSimulated: (on: boolean) => void;
  zoom: number;
  onZoom: (zoom: number) => void;
}

const noUpdate = () => undefined;

export function PreviewPane({ copy, theme, simulatedOn, onSimulated, zoom, onZoom }: PreviewPaneProps) {
  const { t } = useI18n();
  const box = useRef<HTMLDivElement>(null);
  const [area, setArea] = useState({ width: 0, height: 0 });
  useLayoutEffect(() => {
    const element = box.current;
    if (!element) return;
    const measure = () => setArea({ width: element.clientWidth, height: element.clientHeight });
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  const stage = stageSize(area, typeof screen === 'undefined' ? undefined : screen);
  const placed = useMemo(() => previewPlacement(copy, stage, zoom), [copy, stage.width, stage.height, zoom]);
  const virtualTags = useMemo(() => ({ [kSimulatedTagId]: { value: simulatedOn ? 1 : 0, name: 'Preview' } }), [simulatedOn]);
  const components = useMemo(() => [placed.component as RuntimeComponent], [placed]);
  const canvasZoom = stage.width > 0 ? (100 * placed.scale * kDesignWidth) / stage.width : 100;
  return (
    <div className="tv-props-preview" data-testid="preview">
      <div className="tv-props-preview-bar">
        <span>{t('props.preview')}</span>
        {showsOnOff(copy.type) && (
          <>
            <button type="button" className={`tv-btn tv-btn-small${simulatedOn ? ' active' : ''}`} data-testid="preview-on" onClick={() => onSimulated(true)}>
              {t('props.preview.on')}
            </button>
            <button type="button" className={`tv-btn tv-btn-small${!simulatedOn ? ' active' : ''}`} data-testid="preview-off" onClick={() => onSimulated(false)}>
              {t('props.preview.off')}
            </button>
          </>
        )}
        <span className="tv-props-spacer" />
        <button type="button" className="tv-btn tv-btn-small" data-testid="preview-zoom-out" disabled={zoom <= kZoomMin} onClick={() => onZoom(zoomOut(zoom))}>
          −
        </button>
        <span data-testid="preview-zoom">{Math.round(zoom * 100)} %</span>
        <button type="button" className="tv-btn tv-btn-small" data-testid="preview-zoom-in" disabled={zoom >= kZoomMax} onClick={() => onZoom(zoomIn(zoom))}>
          +
        </button>
        <button type="button" className="tv-btn tv-btn-small" data-testid="preview-zoom-reset" onClick={() => onZoom(1)}>
          {t('props.preview.reset')}
        </button>
      </div>
      <div className="tv-props-preview-area" ref={box}>
        {stage.width > 0 && (
          <div className="tv-props-preview-stage" style={{ width: stage.width }}>
          <GraphicCanvas
            components={components}
            canvasWidth={stage.width / placed.scale}
            canvasHeight={stage.height / placed.scale}
            isEditMode={false}
            theme={theme}
            zoom={canvasZoom}
            registry={symbolRegistry}
            selectedPrefix=""
            virtualTags={virtualTags}
            onUpdate={noUpdate}
            previewMode
            showZoomControls={false}
          />
          </div>
        )}
      </div>
    </div>
  );
}
