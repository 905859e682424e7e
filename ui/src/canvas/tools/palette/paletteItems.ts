// Palette items and groups as the palette shows them, and what an item hands the canvas.
import type { ArmedItem, PlacementPayload } from '../placement';

// One element of the symbol listing (get_svg_symbols).
export type { SymbolEntry } from '../../../api/symbols';

// A graphic the engineer loaded into the palette ("커스텀" tab).
export interface UserGraphic {
  id: string;
  name: string;
  type: 'svg' | 'image';
  content?: string;
  src?: string;
  isCustom: true;
  category: string;
}

export interface BuiltinItem {
  kind: 'builtin';
  key: string;
  id: string;
  label: string;
  // A pseudo-item opens a pop-up of these instead of being placed itself.
  members?: BuiltinItem[];
}

export interface ImageItem {
  kind: 'image';
  key: string;
  id: string;
  name: string;
  label: string;
  category: string;
  content?: string; // SVG text
  src?: string; // image URL or data URL
  isCustom: true;
  userGraphic?: boolean;
}

export type PaletteItem = BuiltinItem | ImageItem;

export interface PaletteGroup {
  key: string;
  label: string;
  items: PaletteItem[];
  // One header may hold sub-groups (the system tab's "설비").
  groups?: PaletteGroup[];
}

export const kUncategorized = 'Uncategorized';
export const kUserGraphicCategory = '사용자 추가 이미지';

export const baseName = (filename: string) => filename.replace(/\.[^./\\]*$/, '');

// The picture an image item shows: SVG only ever as an image of a data URL.
export function svgDataUrl(svg: string): string {
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
}

export function itemPicture(item: PaletteItem): string | null {
  if (item.kind !== 'image') return null;
  if (typeof item.content === 'string' && item.content !== '') return svgDataUrl(item.content);
  return item.src ?? null;
}

export function placementOf(item: PaletteItem): PlacementPayload {
  if (item.kind === 'builtin') return { componentType: item.id };
  const payload: PlacementPayload = { componentType: 'CustomImage', customImageName: item.name };
  if (typeof item.content === 'string' && item.content !== '') payload.customSvgContent = item.content;
  else if (item.src) payload.customRasterSrc = item.src;
  return payload;
}

export function armedOf(item: PaletteItem): ArmedItem {
  const p = placementOf(item);
  const armed: ArmedItem = { type: p.componentType };
  if (p.customImageName !== undefined) armed.customImageName = p.customImageName;
  if (p.customSvgContent !== undefined) armed.customSvgContent = p.customSvgContent;
  if (p.customRasterSrc !== undefined) armed.customRasterSrc = p.customRasterSrc;
  return armed;
}

// Whether the armed item is this one (a second click disarms it).
export function isArmed(armed: ArmedItem | null, item: PaletteItem): boolean {
  if (!armed) return false;
  const mine = armedOf(item);
  return (
    armed.type === mine.type &&
    armed.customImageName === mine.customImageName &&
    armed.customSvgContent === mine.customSvgContent &&
    armed.customRasterSrc === mine.customRasterSrc
  );
}
