// Which frame a frame animation shows.
import { parseDecimal } from '../../polling/tagValues';

export interface FrameRecord {
  frames?: unknown;
  frameInterval?: unknown;
  useStsTag?: unknown;
  offImage?: unknown;
}

export function framesOf(record: FrameRecord): string[] {
  return Array.isArray(record.frames) ? record.frames.filter((f): f is string => typeof f === 'string' && f !== '') : [];
}

export function frameIntervalOf(record: FrameRecord): number {
  const n = parseDecimal(record.frameInterval);
  return n !== undefined && n > 0 ? n : 1000;
}

export type FrameView = { kind: 'frame'; animate: boolean } | { kind: 'off' };

// Monitoring with two frames or more advances, while the sts tag is not followed or reads 1; a
// followed tag at 0 shows the off picture (else the first frame) and restarts the run.
export function frameView(record: FrameRecord, isEditMode: boolean, sts: unknown): FrameView {
  const count = framesOf(record).length;
  if (isEditMode) return { kind: 'frame', animate: false };
  if (record.useStsTag === true && parseDecimal(sts) !== 1) return parseDecimal(sts) === 0 ? { kind: 'off' } : { kind: 'frame', animate: false };
  return { kind: 'frame', animate: count >= 2 };
}

// Frames advanced after `elapsed` ms since the run started.
export function frameIndex(elapsed: number, interval: number, count: number): number {
  if (count <= 0) return 0;
  return Math.floor(Math.max(0, elapsed) / interval) % count;
}

export function frameBadge(count: number): string | undefined {
  return count > 1 ? `▶ ${count}F` : undefined;
}
