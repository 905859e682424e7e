// "Text" and "SymbolText": one line in its box; while edited its component fits the text, and in
// monitoring a bound val tag's value is written into it in place.
import { useEffect } from 'react';
import { Text } from 'react-konva';

import { registerDynamicText, type SymbolInputs } from '../../canvas/symbol';
import { formatValue, withUnit } from '../../canvas/runtime/valueDisplay';
import { parseDecimal } from '../../polling/tagValues';
import { windowSlowFrames } from './animationTick';
import { boundId, str, styleOf } from './boundValues';
import { useFontsVersion } from './fontsReady';
import { getTextWidth } from './textWidth';
import { fittedTextSize, symbolTextLook, textResize } from './textRules';

export function SymbolText({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp, isEditMode } = inputs;
  const fonts = useFontsVersion();
  const look = symbolTextLook(comp, inputs.theme);
  const weight = look.bold ? 'bold' : 'normal';
  const id = String(comp.id ?? '');
  const valTag = boundId(comp, 'val');
  const style = styleOf(comp);
  const live = !isEditMode && valTag !== undefined;
  const nodeId = `${id}::text`;
  const unit = str(style.unit);
  if (live) registerDynamicText(nodeId, { tagId: valTag, unitStr: unit, decimals: style.decimals as number | string | undefined });

  const textWidth = getTextWidth(look.text, look.size, look.family, weight);
  const stored = { w: parseDecimal(comp.width), h: parseDecimal(comp.height) };
  const wanted = isEditMode ? textResize(fittedTextSize(textWidth, look.size), { w, h }, stored) : undefined;
  const resize = inputs.resizeComponent;
  useEffect(() => {
    if (!wanted || !resize) return;
    const frames = windowSlowFrames();
    const pending = frames.request(() => resize(id, wanted));
    return () => frames.cancel(pending);
  }, [wanted?.w, wanted?.h, resize, id, fonts]);

  const shown = live ? withUnit(formatValue(inputs.getVal(String(comp.type ?? ''), valTag), style.decimals), unit) : look.text;
  return (
    <Text
      id={live ? nodeId : undefined}
      name={live ? 'text-node dynamic-text' : 'text-node'}
      text={shown}
      width={w}
      height={h}
      align={look.align}
      verticalAlign="middle"
      wrap="none"
      fontSize={look.size}
      fontFamily={look.family}
      fontStyle={weight}
      fill={look.colour}
      componentId={id}
      tagId={valTag}
    />
  );
}
