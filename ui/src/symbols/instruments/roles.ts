// The roles of the instruments family: what the canvas and the property editor take each type for.
import type { SymbolRoleTable } from '../../canvas/symbol';

export const kInstrumentRoles: SymbolRoleTable = {
  RedLamp: ['colouredLamp', 'lamp'],
  GreenLamp: ['colouredLamp', 'lamp'],
  BlueLamp: ['colouredLamp', 'lamp'],
  YellowLamp: ['colouredLamp', 'lamp'],
  OrangeLamp: ['colouredLamp', 'lamp'],
  CyanLamp: ['colouredLamp', 'lamp'],
  WhiteLamp: ['colouredLamp', 'lamp'],
  Lamp: ['lamp'],
  LampLED: ['lamp'],
  LampDome: ['lamp'],
  LampFlat: ['lamp'],
  LampPanel: ['lamp'],
  Sensor: ['sensor'],
  DuctTempSensor: ['sensor'],
};
