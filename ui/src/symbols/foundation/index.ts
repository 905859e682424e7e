// The foundation family: pictures, frame animations, status indicators, basic shapes and paths,
// texts, titles, labels, the value box and the table.
import { createElement, Fragment } from 'react';

import type { SymbolInputs } from '../../canvas/symbol';
import { registerSymbol } from '../registry';
import { AnimatedBasicShape } from './AnimatedBasicShape';
import { FrameImage } from './FrameImage';
import { ShapePath } from './ShapePath';
import { StatusIndicator } from './StatusIndicator';
import { SymbolLabel } from './SymbolLabel';
import { SymbolShape } from './SymbolShape';
import { SymbolTable } from './SymbolTable';
import { SymbolText } from './SymbolText';
import { SymbolTitle } from './SymbolTitle';
import { SymbolValueBox } from './SymbolValueBox';
import { UrlImage } from './UrlImage';

export const kImageTypes = ['Image', 'CustomImage', 'CoolingTowerIsometric', 'AbsorptionChillerIsometric', 'WaterTankHeatingCoilFull'] as const;
export const kBasicShapeTypes = ['ShapeRect', 'RoundRect', 'Line', 'ShapeCircle', 'ShapeEllipse'] as const;
// Records of these types are settings, not drawings.
export const kInvisibleTypes = ['SymbolValveSettings', 'PageTitle'] as const;

type Drawing = (props: { inputs: SymbolInputs }) => ReturnType<typeof UrlImage>;

const kDrawings: ReadonlyArray<[string, Drawing]> = [
  ...kImageTypes.map((type) => [type, UrlImage] as [string, Drawing]),
  ['ChangeImage', FrameImage],
  ['StatusIndicator', StatusIndicator],
  ['ShapePath', ShapePath],
  ['SymbolShape', SymbolShape],
  ['Text', SymbolText],
  ['SymbolText', SymbolText],
  ['Label', SymbolLabel],
  ['Title', SymbolTitle],
  ['ValueBox', SymbolValueBox],
  ['Table', SymbolTable],
];

export const kFoundationTypes: readonly string[] = [...kDrawings.map(([type]) => type), ...kBasicShapeTypes, ...kInvisibleTypes];

export function registerFoundationSymbols(): void {
  for (const [type, drawing] of kDrawings) registerSymbol(type, (inputs) => createElement(drawing, { inputs }), { ownCaption: type === 'Label' });
  for (const type of kBasicShapeTypes) registerSymbol(type, (inputs) => createElement(AnimatedBasicShape, { inputs, type }));
  // An empty drawing, not none: none would be the placeholder.
  for (const type of kInvisibleTypes) registerSymbol(type, () => createElement(Fragment));
}

export { GridLines } from './GridLines';
export { getThemeColors } from './themeColors';
export { getTextWidth } from './textWidth';
export { shouldAnimateFrame } from './animationTick';
