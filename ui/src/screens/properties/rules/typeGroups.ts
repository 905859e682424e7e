// The groups of component types the property editor's tabs and fields are chosen by.
import { kTypeRows } from '../../../symbols/vocabulary';

export const kSwitchTypes: ReadonlySet<string> = new Set([
  'ToggleSwitch',
  'SelectorSwitch',
  'PushButtonGreen',
  'PushButtonRed',
  'EmergencyStop',
  'RockerSwitch',
  'SlideSwitch',
  'Switch',
]);
export const kTextTypes: ReadonlySet<string> = new Set(['Text', 'Label', 'Title', 'PageTitle', 'DashboardTitle', 'SymbolText']);
export const kButtonTypes: ReadonlySet<string> = new Set(['Button', 'Button3D', 'ScheduleButton', 'SettingButton']);
export const kBasicShapes: ReadonlySet<string> = new Set(['ShapeRect', 'RoundRect', 'ShapeCircle', 'ShapeEllipse']);
export const kLineTypes: ReadonlySet<string> = new Set(['Line', 'Arrow', 'Polyline']);
export const kColouredLamps: readonly string[] = ['RedLamp', 'GreenLamp', 'BlueLamp', 'YellowLamp', 'OrangeLamp', 'CyanLamp', 'WhiteLamp'];
export const kLampTypes: ReadonlySet<string> = new Set([...kColouredLamps, 'Lamp', 'LampLED', 'LampDome', 'LampFlat', 'LampPanel', 'SwitchLamp']);
export const kWaterTanks: ReadonlySet<string> = new Set(['WaterTank3D', 'WaterReservoirAB', 'WaterTank']);
export const kSensorTypes: ReadonlySet<string> = new Set(['Sensor', 'DuctTempSensor']);

export const isPipeType = (type: string) => type.includes('Pipe') && type !== 'PipeHeatingCoil';
export const isNavButton = (type: string) => type.startsWith('NavButton');
export const isNativeType = (type: string) => type.startsWith('_native_') || type.startsWith('_plugin_iframe');
export const isPumpType = (type: string) => /Pump/.test(type) && !type.startsWith('PushButton') && !type.startsWith('Booster');
export const isBuildingType = (type: string) => kTypeRows.get(type)?.family === 'buildings' && type !== 'DashboardCard';
export const isImageType = (type: string) => type === 'Image' || type === 'ChangeImage' || type === 'StatusIndicator';

// The palette groups whose symbols are plant equipment (the behaviour tab has no conditions for them).
const kEquipmentGroups: ReadonlySet<string> = new Set(['heat', 'chiller', 'tank', 'pump', 'drainage', 'hvac', 'hvacGraphic', 'fan', 'flowmeter', 'motor']);
const kEquipmentFamilies: ReadonlySet<string> = new Set(['rotating', 'tanks', 'hvac', 'pid']);

export function isEquipmentType(type: string): boolean {
  if (isPipeType(type) || kSwitchTypes.has(type) || kButtonTypes.has(type)) return false;
  const row = kTypeRows.get(type);
  if (!row) return false;
  return (row.group !== null && kEquipmentGroups.has(row.group)) || kEquipmentFamilies.has(row.family);
}
