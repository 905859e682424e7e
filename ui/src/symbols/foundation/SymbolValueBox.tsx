// "ValueBox": a tag's value with its unit, "ERR" in red while a bound tag is stale; in monitoring
// the canvas writes new values into the text in place.
import { Rect, Text } from 'react-konva';

import { registerDynamicText, type SymbolInputs } from '../../canvas/symbol';
import { useFontsVersion } from './fontsReady';
import { getTextWidth } from './textWidth';
import { valueBoxEntry, valueBoxLook, valueBoxText, valueBoxUnit, valueTextBox } from './valueBoxRules';

export function SymbolValueBox({ inputs }: { inputs: SymbolInputs }) {
  useFontsVersion();
  const { w, h, comp, theme } = inputs;
  const stale = inputs.stale === true;
  const tagUnit = inputs.getTagUnit ?? (() => undefined);
  const text = valueBoxText(comp, inputs.val, inputs.val2, stale, tagUnit);
  const look = valueBoxLook(comp, theme, stale);
  const weight = look.bold ? 'bold' : 'normal';
  const box = valueTextBox(w, getTextWidth(text, look.size, look.family, weight), look.align);
  const nodeId = `${String(comp.id ?? '')}::value`;
  // A stale value keeps "ERR" until the component redraws live.
  const entry = inputs.isEditMode || stale ? undefined : valueBoxEntry(comp, valueBoxUnit(comp, tagUnit));
  if (entry) registerDynamicText(nodeId, entry);
  return (
    <>
      {look.outline && <Rect width={w} height={h} cornerRadius={4} fill={look.background} stroke="rgba(255,255,255,0.2)" strokeWidth={1} name="value-box-frame" />}
      <Text
        id={entry ? nodeId : undefined}
        name={entry ? 'value-text dynamic-text' : 'value-text'}
        text={text}
        x={box.x}
        width={box.width}
        height={h}
        align={look.align}
        verticalAlign="middle"
        wrap="none"
        fontSize={look.size}
        fontFamily={look.family}
        fontStyle={weight}
        fill={look.colour}
        componentId={comp.id}
        tagId={entry?.tagId}
      />
    </>
  );
}
