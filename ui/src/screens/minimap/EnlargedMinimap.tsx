// The minimap enlarged to 800 x 600 over the page, drawn by the same map body with the zoom font
// sizes; its markers keep following their tags while it is open.
import { useEffect, useReducer } from 'react';
import { Layer, Stage } from 'react-konva';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { liveValues } from '../../polling/liveValues';
import { kEnlargedSize } from '../../symbols/buildings/minimapRules';
import { SymbolBuildingMinimapBody } from '../../symbols/buildings/SymbolBuildingMinimapBody';
import type { MinimapDetail } from '../../canvas/runtime/minimapDetail';

export function EnlargedMinimap({ detail, onClose }: { detail: MinimapDetail; onClose: () => void }) {
  const { t } = useI18n();
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  useEffect(() => {
    return liveValues.subscribe(redraw);
  }, []);
  const type = typeof detail.comp.type === 'string' ? detail.comp.type : 'BuildingMinimap';
  const read = (tagId: string) => (detail.getVal ? detail.getVal(type, tagId) : detail.tags[tagId]);
  return (
    <Modal width={kEnlargedSize.w + 34} onEscape={onClose} onBackdrop={onClose} testId="enlarged-minimap">
      <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', marginBottom: 8 }}>
        <strong>{t('buildings.enlargedTitle')}</strong>
        <button type="button" data-testid="enlarged-minimap-close" onClick={onClose}>
          {t('buildings.close')}
        </button>
      </div>
      <Stage width={kEnlargedSize.w} height={kEnlargedSize.h}>
        <Layer>
          <SymbolBuildingMinimapBody w={kEnlargedSize.w} h={kEnlargedSize.h} comp={detail.comp} theme={detail.theme} enlarged read={read} />
        </Layer>
      </Stage>
    </Modal>
  );
}
