// What a dropped tank-family part starts with.
import type { SymbolPlacementTable } from '../../canvas/symbol';
import { kDroppedPipe } from '../pipes/placement';

export const kTankPlacements: SymbolPlacementTable = { PipeHeatingCoil: kDroppedPipe };
