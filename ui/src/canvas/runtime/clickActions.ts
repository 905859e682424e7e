// What a click on a component does in monitoring, decided as data so the canvas only carries it out.
import { hasRole } from '../symbol';
import type { NormalizedValue } from '../../polling/tagValues';
import { boundTag, boundTagIds, typeOf, type RuntimeComponent } from './componentInputs';

const isSwitch = (type: string) => hasRole(type, 'switch');

export const kScheduleKeys = {
  nodeId: 'scada_schedule_nodeId',
  nodeName: 'scada_schedule_nodeName',
  viewMode: 'scada_schedule_viewMode',
  cameFromButton: 'scada_schedule_came_from_button',
} as const;

function zoomableImage(component: RuntimeComponent): boolean {
  return hasRole(typeOf(component), 'picture') && component.style?.enableZoomOnClick === true;
}

function imageSource(component: RuntimeComponent): string | undefined {
  for (const field of [component.src, component.imageUrl, component.style?.src, component.style?.imageUrl]) {
    if (typeof field === 'string' && field !== '') return field;
  }
  return undefined;
}

function present(value: unknown): boolean {
  return value !== undefined && value !== null && value !== '';
}

export function isClickable(component: RuntimeComponent, disabled: boolean): boolean {
  if (disabled) return false;
  const type = typeOf(component);
  return (
    hasRole(type, 'clickable') ||
    zoomableImage(component) ||
    isSwitch(type) ||
    present(component.linkToPage) ||
    boundTag(component, 'action') !== undefined ||
    present(component.onClick) ||
    present(component.onDoubleClick) ||
    boundTagIds(component).length > 0
  );
}

export function showsHand(component: RuntimeComponent): boolean {
  const type = typeOf(component);
  return hasRole(type, 'handCursor') || zoomableImage(component) || isSwitch(type) || boundTag(component, 'action') !== undefined || boundTag(component, 'sts') !== undefined;
}

export interface StatusDetail {
  label: string;
  tagId: string;
  tagName: string | undefined;
  value: unknown;
}

export type ClickAction =
  | { kind: 'drainage' }
  | { kind: 'minimap' }
  | { kind: 'image'; src: string }
  | { kind: 'navigate'; pageId: string }
  // Without a tag the schedule screen opens with nothing chosen.
  | { kind: 'schedule'; tagId: string | undefined; route: string }
  // watchTagId: the tag whose report confirms the override (the switch's shown tag), when not tagId.
  | { kind: 'control'; tagId: string; value: unknown; override?: number; watchTagId?: string }
  | { kind: 'override'; value: number }
  | { kind: 'status'; title: string; details: StatusDetail[] }
  | { kind: 'none' };

export interface ClickContext {
  isEditMode: boolean;
  substitute: (tagId: string) => string;
  getVal: (componentType: string, tagId: string) => NormalizedValue;
  // The flat value map's entry, if the poller published one.
  flatValue: (tagId: string) => unknown;
  getTagName: (tagId: string) => string | undefined;
  override: number | undefined;
}

const kRoleLabels: Record<string, string> = {
  sts: '운전상태',
  val: '값',
  val2: '값2',
  temp: '온도',
  lvl: '수위',
  sts2: '상태2',
  sts3: '상태3',
  action: '제어',
};
const kDefaultStatusTitle = '설비 상태';

function positive(value: unknown): boolean {
  const n = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(n) && n > 0;
}

// The switch's value before the click: the override, else its tag, else its own value.
function currentSwitchValue(component: RuntimeComponent, context: ClickContext, tagId: string | undefined): unknown {
  if (context.override !== undefined) return context.override;
  if (tagId !== undefined) return context.getVal(typeOf(component), tagId);
  return present(component.val) ? component.val : 0;
}

export function nextOverride(current: unknown): number {
  return positive(current) ? 0 : 1;
}

function statusAction(component: RuntimeComponent, context: ClickContext): ClickAction {
  const title = [component.label, component.name, component.type].find((t) => typeof t === 'string' && t !== '') as string | undefined;
  const details: StatusDetail[] = [];
  for (const role of Object.keys(component.tags ?? {})) {
    const raw = boundTag(component, role);
    if (raw === undefined || role === 'actionValue' || role === 'actionValueMode') continue;
    const tagId = context.substitute(raw);
    const flat = context.flatValue(tagId);
    details.push({
      label: kRoleLabels[role] ?? role,
      tagId,
      tagName: context.getTagName(raw),
      value: flat !== undefined ? flat : context.getVal(typeOf(component), raw),
    });
  }
  return { kind: 'status', title: title ?? kDefaultStatusTitle, details };
}

export function clickAction(component: RuntimeComponent, context: ClickContext): ClickAction {
  const type = typeOf(component);
  const isSwitchType = isSwitch(type);
  const isButton = hasRole(type, 'toggleButton');
  const action = boundTag(component, 'action');
  const sts = boundTag(component, 'sts');
  const val = boundTag(component, 'val');
  const sub = context.substitute;

  if (type === 'DrainagePIDFull') return { kind: 'drainage' };
  if (type === 'BuildingMinimap') return { kind: 'minimap' };
  if (zoomableImage(component)) {
    const src = imageSource(component);
    if (src !== undefined) return { kind: 'image', src };
  }
  if (type === 'NavButtonDark' && present(component.targetPage)) return { kind: 'navigate', pageId: String(component.targetPage) };
  if (type === 'ScheduleButton') {
    const tagId = action ?? sts ?? val;
    return { kind: 'schedule', tagId: tagId === undefined ? undefined : sub(tagId), route: context.isEditMode ? '/edit/schedule' : '/monitor/schedule' };
  }
  if (type === 'SettingButton') return { kind: 'none' };
  if (action !== undefined) {
    if (isButton) return { kind: 'control', tagId: sub(action), value: component.tags?.actionValue };
    if (isSwitchType) {
      const shown = sts ?? val ?? action;
      const current = currentSwitchValue(component, context, shown);
      return { kind: 'control', tagId: sub(action), value: current, override: nextOverride(current), watchTagId: sub(shown) };
    }
    return { kind: 'control', tagId: sub(action), value: context.getVal(type, action) };
  }
  for (const tagId of [sts, val]) {
    if (tagId === undefined || !(isSwitchType || isButton)) continue;
    if (isButton) return { kind: 'control', tagId: sub(tagId), value: '' };
    const current = currentSwitchValue(component, context, tagId);
    return { kind: 'control', tagId: sub(tagId), value: current, override: nextOverride(current) };
  }
  if (isSwitchType && boundTagIds(component).length === 0) return { kind: 'override', value: nextOverride(currentSwitchValue(component, context, undefined)) };
  if (boundTagIds(component).length > 0) return statusAction(component, context);
  return { kind: 'none' };
}

// The session keys the schedule screen reads when it was opened from a button: the node is the tag,
// by id under both keys.
export function scheduleSessionEntries(tagId: string): [string, string][] {
  return [
    [kScheduleKeys.nodeId, tagId],
    [kScheduleKeys.nodeName, tagId],
    [kScheduleKeys.viewMode, 'individual'],
    [kScheduleKeys.cameFromButton, 'true'],
  ];
}
