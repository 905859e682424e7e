// The block settings dialog's form: what it shows of a block and what saving writes back.
import { blockType, hasCustomInputs } from '../catalogue/catalogue';
import { blockPins, type SheetNode } from './sheetRules';

export interface PinRow {
  pin: string;
  value: string;
}

export interface BlockForm {
  label: string;
  description: string;
  tagId: string;
  constant: string;
  showInput: boolean;
  showOutput: boolean;
  pins: PinRow[];
}

export const isIoBlock = (type: string) => blockType(type)?.category === 'IO';
export const isVirtualBlock = (type: string) => type === 'AnalogVirtual' || type === 'DigitalVirtual';

export function formOf(node: SheetNode): BlockForm {
  const config = node.config ?? {};
  const number = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? String(v) : '');
  // Every pin the block may have, hidden virtual pins included, so their defaults stay editable.
  const pins = isVirtualBlock(node.type) ? [...(blockType(node.type)?.inputs ?? [])] : blockPins(node).inputs;
  return {
    label: node.label ?? '',
    description: node.description ?? '',
    tagId: typeof config.tagId === 'string' ? config.tagId : '',
    constant: number(config.value),
    showInput: config.showInput !== false,
    showOutput: config.showOutput !== false,
    pins: pins.map((pin) => ({ pin, value: number(config[pin]) })),
  };
}

const parsed = (text: string) => {
  if (text.trim() === '') return undefined;
  const n = Number(text);
  return Number.isFinite(n) ? n : undefined;
};

// Saving: label and description, the tag of an IO block, a Constant's value (0 when empty), the
// virtual pins' modes, Math and Logic pin names, and a number per input pin (an empty field
// removes the key). equipId goes whenever the settings are saved.
export function saveForm(node: SheetNode, form: BlockForm): SheetNode {
  const config: Record<string, unknown> = { ...(node.config ?? {}) };
  delete config.equipId;
  const before = formOf(node).pins.map((r) => r.pin);
  for (const pin of before) delete config[pin];
  if (isIoBlock(node.type)) config.tagId = form.tagId.trim();
  if (node.type === 'Constant') config.value = parsed(form.constant) ?? 0;
  if (isVirtualBlock(node.type)) {
    config.showInput = form.showInput;
    config.showOutput = form.showOutput;
  }
  let rows = form.pins;
  if (hasCustomInputs(node.type)) {
    rows = rows.filter((r) => r.pin.trim() !== '').map((r) => ({ ...r, pin: r.pin.trim() }));
    const names = rows.map((r) => r.pin);
    const standard = [...(blockType(node.type)?.inputs ?? [])];
    if (names.length === 0) delete config.customInputs;
    else if (names.join('\u0000') === standard.join('\u0000') && config.customInputs === undefined) delete config.customInputs;
    else config.customInputs = names;
  }
  for (const row of rows) {
    const v = parsed(row.value);
    if (v !== undefined) config[row.pin] = v;
  }
  const out: SheetNode = { ...node, label: form.label, config: config as SheetNode['config'] };
  if (form.description.trim() !== '') out.description = form.description;
  else delete out.description;
  return out;
}
