// A device's scanned objects: the rows of "스캔된 포인트", the tags they register as, the log of
// the object download and the two panels' split.
import type { ScannedPoint } from '../../../api/bacnet';
import { localTime } from '../../../kit/timeText';
import { text } from '../commState';
import { newTagFields, tagBody } from '../../../api/tagRecords/tagBody';

export interface ScannedRow {
  key: string;
  name: string;
  type: string;
  address: string;
  value: string;
  comment: string;
  rangeMin: string;
  rangeMax: string;
}

export function scannedRows(points: readonly ScannedPoint[]): ScannedRow[] {
  return points.map((p) => ({
    key: text(p.key),
    name: text(p.name),
    type: text(p.type),
    address: text(p.address),
    value: text(p.value),
    comment: text(p.comment),
    rangeMin: text(p.rangeMin) || '0',
    rangeMax: text(p.rangeMax) || '100',
  }));
}

export const kBacnetPortPrefix = 'bacnet:';

// The bodies POST /api/tags receives; the device id ties each tag to its device's polling.
export function pointTagBodies(rows: readonly ScannedRow[], deviceId: string): Record<string, unknown>[] {
  const commPort = deviceId !== '' ? kBacnetPortPrefix + deviceId : '';
  return rows.map((r) =>
    tagBody(
      newTagFields({
        name: r.name,
        type: r.type,
        address: r.address,
        value: r.value === '' ? '0' : r.value,
        rangeMin: r.rangeMin,
        rangeMax: r.rangeMax,
        description: r.comment,
        commPort,
      }),
      r.key,
    ),
  );
}

// The object download's log: what it says at each step of a scan.
export function downloadLines(points: readonly ScannedPoint[]): string[] {
  if (points.length === 0) return ['No I/O points found on this device.'];
  return [
    `Found ${points.length} I/O points.`,
    ...points.map((p) => `Download success: ${text(p.type)} ${text(p.address) || text(p.key)}, value=${text(p.value)}`),
  ];
}

export function logLine(at: Date, line: string): string {
  return `[${localTime(at)}] ${line}`;
}

export const kInitialSplit = 0.45;
export const kMinSplit = 0.15;
export const kMaxSplit = 0.85;

// The upper panel's share when the bar is dragged to `y` within a body `height` high.
export function splitAt(y: number, height: number): number {
  if (!(height > 0)) return kInitialSplit;
  return Math.min(kMaxSplit, Math.max(kMinSplit, y / height));
}
