// What a dropped pipe fitting starts with.
import type { SymbolPlacement, SymbolPlacementTable } from '../../canvas/symbol';

// The stroke of every dropped pipe, whichever family draws it.
export const kDroppedPipe: SymbolPlacement = { drop: () => ({ style: { strokeColor: '#94a3b8', strokeWidth: 6, lineType: 'solid' } }) };

export const kPipePlacements: SymbolPlacementTable = Object.fromEntries(
  ['PipeH', 'PipeV', 'PipeElbowTR', 'PipeElbowTL', 'PipeElbowBR', 'PipeElbowBL', 'PipeTeeDown', 'PipeTeeUp', 'PipeTeeRight', 'PipeTeeLeft', 'PipeCross', 'PipeReducer', 'PipeBridge'].map((type) => [type, kDroppedPipe]),
);
