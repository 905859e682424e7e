// The insert dialogs' records: the stored picture list, frame and picture ids, and the image
// component an insert becomes on the active page.
import { randomBase36, type Random } from '../../canvas/model/ids';
import type { ComponentRecord } from '../../canvas/model/records';

export const kUserImagesKey = 'scada_user_images';
export const kInsertPictureLimit = 800;
export const kPictureAccept = '.webp,.png,.jpg,.jpeg,.bmp';
export const kFrameAccept = '.svg,.png,.jpg,.jpeg,.webp';
export const kGifAccept = '.gif';

export interface StoredPicture {
  id: string;
  name: string;
  src: string;
  fileName: string;
}

export interface AnimationFrame {
  id: string;
  name: string;
  src: string;
}

export type InsertResult =
  | { kind: 'picture'; name: string; src: string }
  | { kind: 'gif'; name: string; src: string }
  | { kind: 'frames'; name: string; frames: AnimationFrame[]; frameInterval: number };

export const pictureId = (now: number, random?: Random) => `img_${now}_${randomBase36(4, random)}`;
export const frameId = (now: number, random?: Random) => `frame_${now}_${randomBase36(4, random)}`;

// An unreadable list counts as empty; entries without a picture are left out.
export function parseStoredPictures(text: string | null): StoredPicture[] {
  if (!text) return [];
  try {
    const list = JSON.parse(text) as unknown;
    if (!Array.isArray(list)) return [];
    return list.filter(
      (p): p is StoredPicture => !!p && typeof p === 'object' && typeof (p as StoredPicture).id === 'string' && typeof (p as StoredPicture).src === 'string',
    );
  } catch {
    return [];
  }
}

export const kIntervalMin = 50;
export const kIntervalMax = 5000;
export const kIntervalStep = 50;
export const kIntervalDefault = 500;

// The interval field: within 50..5000, on the 50 ms steps.
export function clampInterval(value: number): number {
  if (!Number.isFinite(value)) return kIntervalDefault;
  const stepped = Math.round(value / kIntervalStep) * kIntervalStep;
  return Math.min(kIntervalMax, Math.max(kIntervalMin, stepped));
}

export function imageComponentOf(result: InsertResult, now: number): ComponentRecord {
  const base: ComponentRecord = {
    id: `comp_${now}`,
    type: 'Image',
    x: 100,
    y: 100,
    width: 200,
    height: 200,
    label: result.name,
    tags: {},
    style: { enableZoomOnClick: false },
  };
  if (result.kind === 'picture') return { ...base, src: result.src };
  if (result.kind === 'gif') return { ...base, src: result.src, animationType: 'gif' };
  return { ...base, animationType: 'frames', frames: result.frames, frameInterval: result.frameInterval };
}
