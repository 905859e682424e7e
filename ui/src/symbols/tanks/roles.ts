// The roles of the tanks family: what the canvas and the property editor take each type for.
import type { SymbolRoleTable } from '../../canvas/symbol';

export const kTankRoles: SymbolRoleTable = {
  WaterTank: ['levelTank', 'waterTank'],
  FireWaterTankLP: ['levelTank'],
  SepticTankLP: ['levelTank'],
  WaterReservoirAB: ['waterTank'],
  Tank: ['staticPreview'],
  HighTank: ['staticPreview'],
  FireTank: ['staticPreview'],
  Chiller: ['captionedMachine'],
  AbsorptionChiller: ['captionedMachine'],
  CoolingTower: ['captionedMachine'],
};
