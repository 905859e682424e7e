// The look of a status indicator in one state.
import { parseDecimal } from '../../polling/tagValues';

export interface StatusLook {
  image: string | undefined;
  text: string | undefined;
  textColour: string;
  textSize: number;
  background: string | undefined;
  // Nothing to show in either state: the dashed placeholder.
  empty: boolean;
}

function str(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

function visibleColour(value: unknown): string | undefined {
  const c = str(value);
  return c === undefined || c.trim().toLowerCase() === 'transparent' ? undefined : c;
}

export function statusLook(comp: Record<string, unknown>, on: boolean): StatusLook {
  const mode = comp.statusMode === 'text' || comp.statusMode === 'image' ? comp.statusMode : 'both';
  const images = mode !== 'text';
  const texts = mode !== 'image';
  const pick = (onKey: string, offKey: string) => (on ? comp[onKey] : comp[offKey]);
  const anyImage = images && (str(comp.onImage) !== undefined || str(comp.offImage) !== undefined);
  const anyText = texts && (str(comp.onText) !== undefined || str(comp.offText) !== undefined);
  return {
    image: images ? str(pick('onImage', 'offImage')) : undefined,
    text: texts ? str(pick('onText', 'offText')) : undefined,
    textColour: str(pick('onTextColor', 'offTextColor')) ?? (on ? '#10b981' : '#ef4444'),
    textSize: parseDecimal(pick('onTextSize', 'offTextSize')) ?? 14,
    background: visibleColour(pick('onBgColor', 'offBgColor')),
    empty: !anyImage && !anyText,
  };
}
