// What a new line starts with: its points across its box, and a drop's stroke.
import { arrowPoints, pipePoints, polylinePoints } from '../../canvas/editor/commands/placementRules';
import type { SymbolPlacementTable } from '../../canvas/symbol';
import { kDroppedPipe } from '../pipes/placement';

export const kLinePlacements: SymbolPlacementTable = {
  Pipe: {
    drop: (size) => ({ ...kDroppedPipe.drop!(size), points: pipePoints(size.w) }),
    click: ({ w }) => ({ points: pipePoints(w), style: {} }),
  },
  AnglePipe: kDroppedPipe,
  TPipe: kDroppedPipe,
  Arrow: {
    drop: ({ w, h }) => ({ points: arrowPoints(w, h), style: { arrowHeadStyle: 'open', strokeColor: '#94a3b8' } }),
    click: ({ w, h }) => ({ points: arrowPoints(w, h), style: { arrowHeadStyle: 'open' } }),
  },
  Polyline: {
    drop: ({ w, h }) => ({ points: polylinePoints(w, h) }),
    click: ({ w, h }) => ({ points: polylinePoints(w, h), style: {} }),
  },
};
