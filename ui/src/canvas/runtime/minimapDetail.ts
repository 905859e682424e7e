// The enlarged minimap's request as the minimap symbol sends it; anything else is ignored.
import type { CanvasTheme } from './themeAdapt';

export interface MinimapDetail {
  theme: CanvasTheme;
  comp: { src?: unknown; markers?: unknown; style?: Record<string, unknown> | null; type?: unknown };
  tags: Record<string, unknown>;
  // Reads a tag's current value, for markers that follow it while the view is open.
  getVal?: (componentType: string, tagId: string) => unknown;
}

export function minimapDetail(detail: unknown): MinimapDetail | undefined {
  if (detail === null || typeof detail !== 'object') return undefined;
  const d = detail as Record<string, unknown>;
  if (d.comp === null || typeof d.comp !== 'object') return undefined;
  const theme = d.theme === 'light' || d.theme === 'cyber' ? d.theme : 'dark';
  const tags = d.tags !== null && typeof d.tags === 'object' ? (d.tags as Record<string, unknown>) : {};
  return { theme, comp: d.comp as MinimapDetail['comp'], tags, getVal: typeof d.getVal === 'function' ? (d.getVal as MinimapDetail['getVal']) : undefined };
}
