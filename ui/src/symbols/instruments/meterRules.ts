// Texts of the sensors and flow meters; values are shown as received.
export const kFlowMeterTypes = ['Flow', 'ElectroMagFlow', 'VortexFlow', 'TurbineFlow', 'UltrasonicFlow', 'CoriolisFlow', 'PaddleFlow'] as const;
export type FlowMeterType = (typeof kFlowMeterTypes)[number];

// The value fallback of meters that show one; undefined for those that show none.
const kValueFallback: Readonly<Record<FlowMeterType, string | undefined>> = {
  Flow: '0.0',
  ElectroMagFlow: '0.0',
  VortexFlow: '0.00',
  TurbineFlow: undefined,
  UltrasonicFlow: undefined,
  CoriolisFlow: '0.0',
  PaddleFlow: undefined,
};

function shown(value: unknown): string | undefined {
  if (value === undefined || value === null || value === '') return undefined;
  return String(value);
}

// The canvas hands an unbound component 0; a meter without a tag or a stored value has none, and
// while edited only a stored value counts.
export function measuredValue(comp: Record<string, unknown>, val: unknown, isEditMode = false): unknown {
  const tags = comp.tags !== null && typeof comp.tags === 'object' ? (comp.tags as Record<string, unknown>) : {};
  const bound = ['val', 'sts'].some((role) => typeof tags[role] === 'string' && (tags[role] as string).trim() !== '');
  return (bound && !isEditMode) || (comp.val !== undefined && comp.val !== null && comp.val !== '') ? val : undefined;
}

export function meterValueText(type: FlowMeterType, value: unknown): string | undefined {
  const fallback = kValueFallback[type];
  return fallback === undefined ? undefined : shown(value) ?? fallback;
}

export function meterShowsTitle(type: FlowMeterType): boolean {
  return type === 'Flow' || type === 'UltrasonicFlow';
}

// The generic Flow has its title instead of a caption.
export function meterShowsCaption(type: FlowMeterType): boolean {
  return type !== 'Flow';
}

export function meterCaptionSize(labelFontSize: unknown, w: number): number {
  return typeof labelFontSize === 'number' && labelFontSize > 0 ? labelFontSize : Math.max(8, 0.08 * w);
}

export function sensorValueText(useValTag: unknown, value: unknown): string | undefined {
  if (useValTag !== true) return undefined;
  const v = shown(value);
  return v === undefined ? undefined : `${v}℃`;
}

export function ductSensorText(useValTag: unknown, value: unknown): string {
  const v = useValTag === true ? shown(value) : undefined;
  return v === undefined ? 'T' : `${v}℃`;
}

export function numberOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : fallback;
}
