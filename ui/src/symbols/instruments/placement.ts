// The lamp variants of the palette: each is placed as a Lamp of its own shape.
import type { SymbolPlacementTable } from '../../canvas/symbol';

const lamp = (lampShape: string) => ({ placesAs: 'Lamp', drop: () => ({ style: { lampShape } }), click: () => ({ style: { lampShape } }) });

export const kInstrumentPlacements: SymbolPlacementTable = {
  LampDome: lamp('dome'),
  LampFlat: lamp('flat'),
  LampLED: lamp('led'),
  LampPanel: lamp('panel'),
};
