// A status indicator: the on or off picture and text of its sts tag, on its state's background.
import { Group, Image as KonvaImage, Rect, Text } from 'react-konva';

import { useI18n } from '../../i18n/I18nProvider';
import type { SymbolInputs } from '../../canvas/symbol';
import { parseDecimal } from '../../polling/tagValues';
import { stsTagValue } from './boundValues';
import { DashedPlaceholder } from './DashedPlaceholder';
import { useLoadedImage } from './imageCache';
import { imageAddress } from './svgSource';
import { statusLook } from './statusRules';

export function StatusIndicator({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const { w, h, isEditMode } = inputs;
  const on = isEditMode || parseDecimal(stsTagValue(inputs)) === 1;
  const look = statusLook(inputs.comp, on);
  const address = look.image === undefined ? undefined : imageAddress(look.image, true);
  const loaded = useLoadedImage(address?.ok ? address.url : undefined);
  if (look.empty) return <DashedPlaceholder w={w} h={h} text={t('foundation.statusPlaceholder')} fontSize={Math.min(14, w / 6)} />;
  const textShown = look.text !== undefined;
  const pictureHeight = textShown ? h * 0.7 : h;
  const image = look.image !== undefined && loaded.status === 'loaded' ? loaded.image : undefined;
  const fit = image ? Math.min(w / image.width, pictureHeight / image.height) : 1;
  return (
    <>
      {look.background !== undefined && <Rect width={w} height={h} fill={look.background} name="status-background" />}
      {image && <KonvaImage image={image} x={(w - image.width * fit) / 2} y={(pictureHeight - image.height * fit) / 2} width={image.width * fit} height={image.height * fit} name="status-picture" />}
      {textShown && (
        <Text
          name="status-text"
          text={look.text}
          y={look.image !== undefined ? h * 0.7 : 0}
          width={w}
          height={look.image !== undefined ? h * 0.3 : h}
          align="center"
          verticalAlign="middle"
          fontSize={look.textSize}
          fontStyle="bold"
          fill={look.textColour}
          wrap="none"
        />
      )}
      {isEditMode && (
        <Group x={w - 30} y={2} listening={false}>
          <Rect width={28} height={14} cornerRadius={3} fill="rgba(0,0,0,0.6)" />
          <Text text="STS" width={28} height={14} align="center" verticalAlign="middle" fontSize={10} fontStyle="bold" fill="#f59e0b" />
        </Group>
      )}
    </>
  );
}
