// The right-click preview of an item, beside it; a user graphic can be deleted from here.
import { fill } from '../../../i18n/translate';
import { useI18n } from '../../../i18n/I18nProvider';
import { PalettePicture } from './PalettePicture';
import type { PaletteItem } from './paletteItems';

export const kPreviewWidth = 214;

export interface PalettePreviewProps {
  item: PaletteItem;
  x: number;
  y: number;
  onDelete?: () => void;
}

export function PalettePreview({ item, x, y, onDelete }: PalettePreviewProps) {
  const { t } = useI18n();
  return (
    <div className="tv-palette-popup" data-palette-popup="preview" data-testid="palette-preview" style={{ left: x, top: y, width: kPreviewWidth, boxSizing: 'border-box' }}>
      <div className="tv-palette-popup-title">{fill(t('palette.preview'), { label: item.label })}</div>
      <PalettePicture item={item} className="tv-palette-preview-picture" />
      {onDelete && (
        <button type="button" className="tv-palette-danger" onClick={onDelete}>
          {t('palette.deleteImage')}
        </button>
      )}
    </div>
  );
}
