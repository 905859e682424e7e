// A click on a control symbol turned into the value to write, then handed to the write road.
import type { NestedTags, TagRecord, TagStore } from '../../polling/tagValues';
import { hasRole, type ControlOutcome } from '../symbol';
import { parseDecimal } from '../../polling/tagValues';
import { countsAsOn, needsApproval, writeValue, type ComponentMeta } from './controlRules';
import type { WriteOutcome } from './controlWrite';

export interface SetValuePrompt {
  title: string;
  label: string;
  defaultValue: string;
  onConfirm: (text: string) => void;
}

export interface ComponentControlDeps {
  store: TagStore;
  text: (key: string) => string;
  toast: { error(message: string): void };
  controlWrite: (tagType: string, tagId: string, value: unknown, meta?: ComponentMeta) => Promise<WriteOutcome>;
  // The set-value dialog (the shared prompt).
  prompt: (request: SetValuePrompt) => void;
  // Stores a direct setting button's value in its symbol on every page that holds it, and in the
  // desktop in the project's page file.
  storeComponentValue: (componentId: string, value: unknown) => void;
}

// The first group of the tag list that holds the tag, with its record.
export function findTag(tags: NestedTags | undefined, tagId: string): { group: string; record: TagRecord } | undefined {
  for (const group in tags ?? {}) {
    const records = tags![group];
    if (records && typeof records === 'object' && Object.hasOwn(records, tagId)) {
      const record = records[tagId];
      if (record && typeof record === 'object') return { group, record };
    }
  }
  return undefined;
}

const kAnalogButtonTypes = new Set(['AO', 'AI', 'VA', 'Analog']);
const kAnalogStepTypes = new Set(['AO', 'VA', 'Analog']);
export const kAnalogStep = 10;
export const kAnalogStepTop = 100;
export const kAnalogButtonOn = 100;

// The value a button or another control symbol writes, from its given value and the tag's
// current one.
export function componentWriteValue(componentType: string, tagType: string, given: unknown, current: unknown): unknown {
  if (hasRole(componentType, 'toggleButton')) {
    if (given !== undefined && given !== null && given !== '') return parseDecimal(given) ?? given;
    if (kAnalogButtonTypes.has(tagType)) return parseDecimal(current) === 0 ? kAnalogButtonOn : 0;
    return countsAsOn(current) ? 0 : 1;
  }
  if (kAnalogStepTypes.has(tagType)) {
    const next = (parseDecimal(given) ?? 0) + kAnalogStep;
    return next > kAnalogStepTop ? 0 : next;
  }
  return countsAsOn(given) ? 0 : 1;
}

function text(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

// The tag type a direct set-point write goes out with: the group that holds the tag, else the
// symbol's resolved type, else "AO".
export function setPointWriteType(tags: NestedTags | undefined, tagId: string, meta?: ComponentMeta): string {
  return findTag(tags, tagId)?.group ?? text(meta?.resolvedType) ?? 'AO';
}

// Whether the write road would ask to approve this set-point: then the entry's own confirmation
// carries the countdown and the road does not ask a second time.
export function setPointAsksApproval(isDesktop: boolean, tags: NestedTags | undefined, tagId: string, meta?: ComponentMeta): boolean {
  return needsApproval(isDesktop, setPointWriteType(tags, tagId, meta));
}

export async function handleComponentControl(
  deps: ComponentControlDeps,
  componentType: string,
  tagId: string,
  value: unknown,
  meta?: ComponentMeta,
): Promise<WriteOutcome | undefined> {
  const found = findTag(deps.store.nested, tagId);
  const current = found && found.record.value !== undefined ? found.record.value : value;
  const tagType = found?.group ?? text(meta?.resolvedType);

  if (componentType === 'SettingButtonDirect') {
    const stored = writeValue(value, meta, found?.record ?? {}, true);
    const componentId = text(meta?.id);
    if (componentId !== undefined) deps.storeComponentValue(componentId, stored);
    return deps.controlWrite(setPointWriteType(deps.store.nested, tagId, meta), tagId, value, meta);
  }

  if (componentType === 'SettingButton') {
    deps.prompt({
      title: deps.text('control.setValueTitle'),
      label: tagId,
      defaultValue: current === undefined || current === null ? '' : String(current),
      onConfirm: (entered) => {
        const number = parseDecimal(entered);
        if (number === undefined) {
          deps.toast.error(deps.text('control.numbersOnly'));
          return;
        }
        void deps.controlWrite(tagType ?? '', tagId, number, meta);
      },
    });
    return undefined;
  }

  return deps.controlWrite(tagType ?? '', tagId, componentWriteValue(componentType, tagType ?? '', value, current), meta);
}

// What a control handler's answer says about the write: only the road's "written" is one; no
// answer, any other outcome or an error is not.
export async function controlOutcome(answer: unknown): Promise<ControlOutcome> {
  try {
    return (await answer) === 'written' ? 'written' : 'not-written';
  } catch {
    return 'not-written';
  }
}
