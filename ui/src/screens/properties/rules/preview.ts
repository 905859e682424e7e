// The style tab's preview: the component alone, fitted into the preview area, its status and
// value roles bound to one simulated tag that ON and OFF set.
import type { ComponentRecord } from '../../../canvas/model';
import { hasRole } from '../../../canvas/symbol';
import { isBasicShape, isLineType, isPipeType, isTextType, isWaterTank } from './typeGroups';

export const kSimulatedTagId = '__property_preview__';
export const kZoomMin = 0.2;
export const kZoomMax = 3;
export const kZoomStep = 0.2;

export function showsOnOff(type: string): boolean {
  if (hasRole(type, 'staticPreview') || isWaterTank(type) || /Tank/.test(type)) return false;
  if (isBasicShape(type) || isLineType(type) || isTextType(type) || isPipeType(type)) return false;
  return !type.startsWith('Shape') && !type.startsWith('_native_');
}

export function previewTags(component: ComponentRecord): Record<string, unknown> {
  const tags = { ...(component.tags ?? {}) };
  if (component.type === 'ChangeImage') {
    if (component.useStsTag === true) tags.sts = kSimulatedTagId;
    return tags;
  }
  if (component.type === 'StatusIndicator') return { ...tags, sts: kSimulatedTagId };
  for (const role of ['sts', 'val', 'alarm', 'action']) tags[role] = kSimulatedTagId;
  return tags;
}

export interface PreviewPlacement {
  component: ComponentRecord;
  scale: number;
}

// Centred in the area, scaled down to fit (never up), then the preview's zoom.
export function previewPlacement(component: ComponentRecord, area: { width: number; height: number }, zoom: number): PreviewPlacement {
  const w = typeof component.width === 'number' && component.width > 0 ? component.width : 100;
  const h = typeof component.height === 'number' && component.height > 0 ? component.height : 100;
  const fit = Math.min(1, (area.width * 0.8) / w, (area.height * 0.8) / h);
  const scale = fit * zoom;
  return {
    component: { ...component, x: (area.width / scale - w) / 2, y: (area.height / scale - h) / 2, rotation: 0, locked: true, tags: previewTags(component) },
    scale,
  };
}

const round = (z: number) => Math.round(z * 10) / 10;
export const zoomIn = (z: number) => Math.min(kZoomMax, round(z + kZoomStep));
export const zoomOut = (z: number) => Math.max(kZoomMin, round(z - kZoomStep));
