// The building minimap's markers: where each sits, how its label is written, whether it is lit, and
// the sample pumps of a plan without markers.
import { parseDecimal } from '../../polling/tagValues';

export interface MinimapMarker {
  id: string;
  x: number;
  y: number;
  label: string;
  colour: string | undefined;
  tagSts: string | undefined;
  textColor: string | undefined;
  fontSize: number | undefined;
  zoomFontSize: number | undefined;
  fontWeight: string | undefined;
  fontFamily: string | undefined;
}

export interface MarkerText {
  colour: string;
  size: number;
  weight: string;
  family: string;
}

export const kPictureMarkerColour = '#ef4444';
export const kPlanMarkerColour = '#22c55e';
export const kMarkerOffColour = '#94a3b8';
export const kEnlargedSize = { w: 800, h: 600 } as const;

function str(value: unknown): string | undefined {
  return typeof value === 'string' && value.trim() !== '' ? value : undefined;
}

function num(value: unknown): number | undefined {
  const n = parseDecimal(value);
  return n !== undefined && n > 0 ? n : undefined;
}

// Records keep keys we do not know; only well-formed markers are drawn.
export function markersOf(comp: { markers?: unknown }): MinimapMarker[] {
  if (!Array.isArray(comp.markers)) return [];
  const out: MinimapMarker[] = [];
  comp.markers.forEach((raw, i) => {
    if (raw === null || typeof raw !== 'object') return;
    const m = raw as Record<string, unknown>;
    const x = parseDecimal(m.x);
    const y = parseDecimal(m.y);
    if (x === undefined || y === undefined) return;
    out.push({
      id: str(m.id) ?? String(m.id ?? i),
      x,
      y,
      label: typeof m.label === 'string' ? m.label : '',
      colour: str(m.color),
      tagSts: str(m.tagSts),
      textColor: str(m.textColor),
      fontSize: num(m.fontSize),
      zoomFontSize: num(m.zoomFontSize),
      fontWeight: str(m.fontWeight),
      fontFamily: str(m.fontFamily),
    });
  });
  return out;
}

// Pretendard is not bundled: the bundled Korean face follows it so labels never fall back to a
// system face without Hangul.
export function markerText(marker: MinimapMarker, style: Record<string, unknown>, light: boolean, enlarged: boolean): MarkerText {
  const size = enlarged ? marker.zoomFontSize ?? num(style.zoomMarkerFontSize) ?? 16 : marker.fontSize ?? num(style.markerFontSize) ?? 10;
  return {
    colour: marker.textColor ?? str(style.markerTextColor) ?? (light ? '#1e293b' : '#f8fafc'),
    size,
    weight: marker.fontWeight ?? str(style.markerFontWeight) ?? 'bold',
    family: marker.fontFamily ?? str(style.markerFontFamily) ?? "Pretendard, 'Noto Sans KR', sans-serif",
  };
}

// A tag value is truthy as the plant's states are: a positive number, true, or "true".
export function isLit(value: unknown): boolean {
  if (value === true || value === 'true') return true;
  const n = parseDecimal(value);
  return n !== undefined && n !== 0;
}

// The minimap's picture: style `mapImageSrc`, else the record's `src`.
export function mapPicture(comp: { src?: unknown; style?: Record<string, unknown> | null }): string | undefined {
  return str(comp.style?.mapImageSrc) ?? str(comp.src);
}

// The plan's five sample drain pumps: invented states, shown with the sample mark.
export const kSamplePumps: ReadonlyArray<{ label: string; on: boolean; x: number; y: number }> = [
  { label: 'DP-01', on: true, x: 18, y: 30 },
  { label: 'DP-02', on: true, x: 50, y: 22 },
  { label: 'DP-03', on: false, x: 82, y: 30 },
  { label: 'DP-04', on: true, x: 30, y: 72 },
  { label: 'DP-05', on: false, x: 70, y: 72 },
];

// A marker's position inside a picture area, from its percentages.
export function markerPoint(marker: { x: number; y: number }, area: { x: number; y: number; width: number; height: number }): { x: number; y: number } {
  return { x: area.x + (area.width * marker.x) / 100, y: area.y + (area.height * marker.y) / 100 };
}
