// The roles of the plant diagrams: what the canvas and the property editor take each type for.
import type { SymbolRoleTable } from '../../canvas/symbol';

export const kPidRoles: SymbolRoleTable = {
  DrainagePIDFull: ['clickable', 'handCursor'],
  WaterTank3D: ['levelTank', 'waterTank'],
  FireTank3D: ['levelTank'],
  SepticTank3D: ['levelTank'],
  SumpTankPseudo3D: ['levelTank'],
};
