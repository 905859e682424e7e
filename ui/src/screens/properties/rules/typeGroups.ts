// The groups of component types the property editor's tabs and fields are chosen by.
import { hasRole, typesWithRole } from '../../../canvas/symbol';
import { kTypeRows } from '../../../symbols/vocabulary';

export const isSwitchType = (type: string) => hasRole(type, 'switch');
export const isTextType = (type: string) => hasRole(type, 'text');
export const isButtonType = (type: string) => hasRole(type, 'button');
export const isBasicShape = (type: string) => hasRole(type, 'basicShape');
export const isLineType = (type: string) => hasRole(type, 'strokeLine');
export const colouredLamps = (): string[] => typesWithRole('colouredLamp');
export const isColouredLamp = (type: string) => hasRole(type, 'colouredLamp');
export const isLampType = (type: string) => hasRole(type, 'lamp');
export const isWaterTank = (type: string) => hasRole(type, 'waterTank');
export const isSensorType = (type: string) => hasRole(type, 'sensor');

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
  if (isPipeType(type) || isSwitchType(type) || isButtonType(type)) return false;
  const row = kTypeRows.get(type);
  if (!row) return false;
  return (row.group !== null && kEquipmentGroups.has(row.group)) || kEquipmentFamilies.has(row.family);
}
