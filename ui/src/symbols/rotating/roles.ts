// The roles of the rotating machines: what the canvas and the property editor take each type for.
import type { SymbolRoleTable } from '../../canvas/symbol';

export const kRotatingRoles: SymbolRoleTable = {
  ExhaustFan: ['restsInEdit'],
  InductionFan: ['restsInEdit'],
  InductionFanCard: ['restsInEdit'],
  HVACFanAnimated: ['restsInEdit'],
  Blower: ['restsInEdit'],
  SiroccoFan: ['restsInEdit'],
  RoofFan: ['restsInEdit'],
  WellPump: ['restsInEdit'],
};
