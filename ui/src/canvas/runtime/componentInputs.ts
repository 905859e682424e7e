// What a component's drawing receives: its values resolved from its bindings in monitoring, its
// static values in edit mode, its visibility condition and its stale flag.
import type { NormalizedValue } from '../../polling/tagValues';
import { parseDecimal } from '../../polling/tagValues';
import { hasRole } from '../symbol';

export interface RuntimeComponent {
  id?: unknown;
  type?: unknown;
  tags?: Record<string, unknown> | null;
  style?: Record<string, unknown> | null;
  val?: unknown;
  val2?: unknown;
  val3?: unknown;
  val4?: unknown;
  text?: unknown;
  label?: unknown;
  name?: unknown;
  showLabel?: unknown;
  invertAction?: unknown;
  [field: string]: unknown;
}

export interface ValueReader {
  getVal: (componentType: string, tagId: string) => NormalizedValue;
  isStale: (componentType: string, tagId: string) => boolean;
}

// Roles that hold values, not tag ids.
const kNotTagRoles = new Set(['actionValue', 'actionValueMode']);

const kHeatExchangerLP = 'HeatExchangerLP';

export function typeOf(component: RuntimeComponent): string {
  return typeof component.type === 'string' ? component.type : '';
}

// A binding is its tag id; an empty or blank text, or null, is unbound.
export function boundTag(component: RuntimeComponent, role: string): string | undefined {
  const value = component.tags?.[role];
  return typeof value === 'string' && value.trim() !== '' ? value : undefined;
}

export function boundTagIds(component: RuntimeComponent): string[] {
  const ids: string[] = [];
  for (const role of Object.keys(component.tags ?? {})) {
    if (kNotTagRoles.has(role)) continue;
    const id = boundTag(component, role);
    if (id !== undefined) ids.push(id);
  }
  return ids;
}

export function isRunning(value: unknown): boolean {
  if (value === true || value === 'true') return true;
  const n = parseDecimal(value);
  return n !== undefined && n > 0;
}

function invert(value: NormalizedValue | undefined): NormalizedValue | undefined {
  if (value === 1) return 0;
  if (value === 0) return 1;
  return value;
}

function staticNumber(value: unknown): NormalizedValue | undefined {
  if (value === undefined || value === null) return undefined;
  return typeof value === 'number' || typeof value === 'string' ? value : undefined;
}

export interface ComponentInputs {
  val: NormalizedValue | undefined;
  val2: NormalizedValue | undefined;
  val3: NormalizedValue | undefined;
  val4: NormalizedValue | undefined;
  lvl: NormalizedValue | undefined;
  sts: NormalizedValue | undefined;
  temp: NormalizedValue | undefined;
  effectiveLabel: string | undefined;
  stale: boolean;
}

function effectiveLabel(component: RuntimeComponent): string | undefined {
  if (component.showLabel !== true) return undefined;
  const text = component.text ?? component.label;
  return typeof text === 'string' ? text : undefined;
}

function mainValue(component: RuntimeComponent, reader: ValueReader, override: number | undefined): NormalizedValue | undefined {
  if (override !== undefined) return override;
  const type = typeOf(component);
  const read = (role: string) => {
    const id = boundTag(component, role);
    return id === undefined ? undefined : reader.getVal(type, id);
  };
  const fromTag = hasRole(type, 'levelTank')
    ? read('lvl') ?? read('val')
    : read('sts') ?? read('action') ?? (type === kHeatExchangerLP ? undefined : read('val'));
  return fromTag ?? staticNumber(component.val) ?? 0;
}

export function monitoringInputs(component: RuntimeComponent, reader: ValueReader, override?: number): ComponentInputs {
  const type = typeOf(component);
  const read = (role: string) => {
    const id = boundTag(component, role);
    return id === undefined ? undefined : reader.getVal(type, id);
  };
  let val = mainValue(component, reader, override);
  if (component.invertAction === true) val = invert(val);
  const val2 =
    type === kHeatExchangerLP && boundTag(component, 'val') !== undefined ? read('val') : read('val2') ?? staticNumber(component.val2);
  return {
    val,
    val2,
    val3: staticNumber(component.val3),
    val4: staticNumber(component.val4),
    lvl: read('lvl'),
    sts: val,
    temp: read('temp'),
    effectiveLabel: effectiveLabel(component),
    stale: boundTagIds(component).some((id) => reader.isStale(type, id)),
  };
}

// Fans get 0 while edited so that they do not spin under the engineer's pointer; others show their
// stored value as an unbound one shows in monitoring (inverted too).
export function editInputs(component: RuntimeComponent): ComponentInputs {
  const type = typeOf(component);
  const own = staticNumber(component.val) ?? (hasRole(type, 'levelTank') ? undefined : 0);
  const val = hasRole(type, 'restsInEdit') ? 0 : component.invertAction === true ? invert(own) : own;
  return {
    val,
    val2: staticNumber(component.val2),
    val3: staticNumber(component.val3),
    val4: staticNumber(component.val4),
    lvl: undefined,
    sts: val,
    temp: undefined,
    effectiveLabel: effectiveLabel(component),
    stale: false,
  };
}

export type ConditionEffect = 'hide' | 'disable' | undefined;

function compare(value: NormalizedValue, wanted: string, operator: string): boolean {
  const a = parseDecimal(value);
  const b = parseDecimal(wanted);
  const equal = String(value) === wanted || (a !== undefined && b !== undefined && a === b);
  switch (operator) {
    case '==':
      return equal;
    case '!=':
      return !equal;
    case '>':
      return a !== undefined && b !== undefined && a > b;
    case '<':
      return a !== undefined && b !== undefined && a < b;
    default:
      return false;
  }
}

// Evaluated for every component that has a condition set and bound: the editor offers conditions
// for every type, and a "disable" that is not honoured would leave a button writing.
export function conditionEffect(component: RuntimeComponent, reader: ValueReader): ConditionEffect {
  const style = component.style ?? {};
  const kind = style.conditionType;
  if (kind !== 'hide' && kind !== 'disable') return undefined;
  const tagId = boundTag(component, 'disableCondition');
  if (tagId === undefined) return undefined;
  const wanted = style.conditionValue === undefined || style.conditionValue === null ? '1' : String(style.conditionValue);
  const operator = typeof style.conditionOperator === 'string' && style.conditionOperator !== '' ? style.conditionOperator : '==';
  return compare(reader.getVal(typeOf(component), tagId), wanted, operator) ? kind : undefined;
}

export function componentOpacity(component: RuntimeComponent, disabled: boolean): number {
  if (disabled) return 0.5;
  const own = parseDecimal(component.style?.opacity);
  return own ?? 1;
}

// A Text with the advanced visibility shows only while its status tag runs (or, inverted, stops).
export function textVisible(component: RuntimeComponent, reader: ValueReader): boolean {
  const type = typeOf(component);
  if (type !== 'Text' && type !== 'SymbolText') return true;
  const style = component.style ?? {};
  const sts = boundTag(component, 'sts');
  if (style.useAdvancedVisibility !== true || sts === undefined) return true;
  const value = parseDecimal(reader.getVal(type, sts)) ?? 0;
  return style.visibilityInvert === true ? !(value > 0) : value > 0;
}
