// The generic binding list of the tag tab: which roles it shows, what the adder offers, and what
// removing a role does; and the button's send mode.
import type { ComponentRecord } from '../../../canvas/model';
import { isBuildingType, isButtonType, isImageType, isPipeType, isSwitchType, isTextType, isWaterTank } from './typeGroups';

export const kAdderRoles: readonly string[] = [
  'sts',
  'val',
  'alarm',
  'temp',
  'lvl',
  'action',
  'sts2',
  'sts3',
  'sts4',
  'sts5',
  'sts6',
  'val2',
  'val3',
  'alarm2',
  'alarm3',
  'custom_1',
  'custom_2',
  'custom_3',
];
// Keys of `tags` that are no role of this list.
const kNotListed: ReadonlySet<string> = new Set(['actionValue', 'actionValueMode', 'disableCondition']);

const kDefaultRoles: Readonly<Record<string, readonly string[]>> = {
  Chiller: ['sts', 'val', 'alarm'],
  Pump: ['sts', 'val', 'alarm'],
  AHU: ['sts', 'val', 'alarm'],
  Fan: ['sts', 'val', 'alarm'],
  Valve: ['sts', 'val'],
  Boiler: ['sts', 'temp'],
  Motor: ['sts'],
  CoolingTower: ['sts'],
  Text: ['val'],
  Sensor: ['val'],
  Tank: ['lvl'],
  WaterTank: ['val', 'val2'],
  SumpTank: ['val', 'sts', 'val2'],
  DrainagePit: ['sts', 'alarm'],
  BoosterPump: ['sts', 'sts2', 'sts3'],
};

export function defaultRoles(component: ComponentRecord): readonly string[] {
  const type = component.type;
  if (isWaterTank(type)) return component.tankMode === 'dual' ? ['val', 'val2'] : ['val'];
  return kDefaultRoles[type] ?? [];
}

// The combined field of a switch or setting button binds these.
const kCombinedRoles: ReadonlySet<string> = new Set(['sts', 'val', 'action']);

export const isBound = (value: unknown) => typeof value === 'string' && value.trim() !== '';

const usesCombined = (component: ComponentRecord) =>
  (isSwitchType(component.type) || component.type === 'SettingButton') && component.useSplitTags !== true;

export function roleList(component: ComponentRecord): string[] {
  const custom = Array.isArray(component.customTags) ? component.customTags.filter((r): r is string => typeof r === 'string') : undefined;
  const base = custom ?? [...defaultRoles(component)];
  const bound = Object.entries(component.tags ?? {})
    .filter(([role, value]) => !kNotListed.has(role) && isBound(value))
    .map(([role]) => role);
  let roles = [...new Set([...base, ...bound])];
  const type = component.type;
  if (roles.length === 0 && !isTextType(type) && !isImageType(type) && !isPipeType(type) && !isBuildingType(type)) roles = ['sts'];
  if (usesCombined(component)) roles = roles.filter((r) => !kCombinedRoles.has(r));
  return roles;
}

export function addableRoles(component: ComponentRecord): string[] {
  const shown = new Set(roleList(component));
  const combined = usesCombined(component);
  return kAdderRoles.filter((r) => !shown.has(r) && !(combined && kCombinedRoles.has(r)));
}

export function addRole(component: ComponentRecord, role: string): ComponentRecord {
  return { ...component, customTags: [...new Set([...roleList(component), role])] };
}

// The role leaves the list and its binding is deleted.
export function removeRole(component: ComponentRecord, role: string): ComponentRecord {
  const tags = { ...(component.tags ?? {}) };
  delete tags[role];
  return { ...component, tags, customTags: roleList(component).filter((r) => r !== role) };
}

export const isKnownRole = (role: string) => kAdderRoles.includes(role);

export type ActionValueMode = 'toggle' | '0' | '1' | 'custom';

export function actionValueMode(tags: Record<string, unknown> | undefined): ActionValueMode {
  const stored = tags?.actionValueMode;
  if (stored === 'toggle' || stored === '0' || stored === '1' || stored === 'custom') return stored;
  const value = tags?.actionValue;
  if (value === '0' || value === 0) return '0';
  if (value === '1' || value === 1) return '1';
  if (value === undefined || value === null || value === '') return 'toggle';
  return 'custom';
}

// The mode's stored pair: toggle keeps no value; 0 and 1 send themselves.
export function withActionValueMode(tags: Record<string, unknown>, mode: ActionValueMode, custom?: string): Record<string, unknown> {
  const value = mode === 'toggle' ? '' : mode === 'custom' ? (custom ?? (typeof tags.actionValue === 'string' ? tags.actionValue : '')) : mode;
  return { ...tags, actionValueMode: mode, actionValue: value };
}

export { isButtonType };
