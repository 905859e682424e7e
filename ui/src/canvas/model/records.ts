// Page and component records as the project files hold them: plain JSON whose unknown keys are
// kept. Only id, name and components are always present on a page.
import type { PageRecord } from '../../session/project/activePage';

export type { PageRecord };

export interface ComponentRecord {
  id: string;
  type: string;
  label?: string;
  name?: string;
  text?: string;
  tags?: Record<string, unknown>;
  style?: Record<string, unknown>;
  [field: string]: unknown;
}

export interface CanvasSettings {
  basePrefix?: string;
  prefixOptions?: string;
  fixedPrefix?: string;
  sourcePageId?: string;
  [field: string]: unknown;
}

export const kDefaultPageIcon = 'LayoutTemplate';
export const kDefaultCanvasWidth = 1920;
export const kDefaultCanvasHeight = 1080;

// A record the canvas can draw: a text id and a text type. Others stay in the list untouched.
export function isDrawable(record: unknown): record is ComponentRecord {
  if (!record || typeof record !== 'object') return false;
  const r = record as Record<string, unknown>;
  return typeof r.id === 'string' && typeof r.type === 'string';
}

export function componentsOf(page: PageRecord | undefined): unknown[] {
  return Array.isArray(page?.components) ? page!.components : [];
}

export function settingsOf(page: PageRecord | undefined): CanvasSettings {
  const s = page?.canvasSettings;
  return s && typeof s === 'object' && !Array.isArray(s) ? (s as CanvasSettings) : {};
}

export function canvasSize(page: PageRecord | undefined): { width: number; height: number } {
  const s = settingsOf(page);
  const pick = (own: unknown, old: unknown, fallback: number) =>
    typeof own === 'number' && own > 0 ? own : typeof old === 'number' && old > 0 ? old : fallback;
  return {
    width: pick(page?.canvasWidth, s.width, kDefaultCanvasWidth),
    height: pick(page?.canvasHeight, s.height, kDefaultCanvasHeight),
  };
}

export const pageName = (page: PageRecord | undefined) => (typeof page?.name === 'string' ? page.name : '');
