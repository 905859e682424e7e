// What the security monitor shows of its state: the resource bars, the status cells of the two
// tables and the telemetry read of each tick.
import type { FileIntegrityResult } from '../../api/system';
import { localTime } from '../../kit/timeText';

export const kTelemetryRefreshMs = 3000;
export const kCpuAlertPercent = 90;
export const kMemoryScaleMb = 4096;

// null: never measured in this window.
export interface Telemetry {
  cpu_usage: number | null;
  memory_mb: number | null;
}

export const kNoTelemetry: Telemetry = { cpu_usage: null, memory_mb: null };

const finite = (value: unknown): number | undefined => (typeof value === 'number' && Number.isFinite(value) ? value : undefined);

// A reading without a figure keeps the last one of that figure.
export function nextTelemetry(last: Telemetry, answer: unknown): Telemetry {
  const a = answer && typeof answer === 'object' ? (answer as Record<string, unknown>) : {};
  return { cpu_usage: finite(a.cpu_usage) ?? last.cpu_usage, memory_mb: finite(a.memory_mb) ?? last.memory_mb };
}

// What was never measured reads as a dash, not as an idle machine.
export const kUnmeasured = '—';
export const cpuText = (cpu: number | null) => (cpu === null ? kUnmeasured : `${cpu.toFixed(1)}%`);
export const memoryText = (mb: number | null, unit: string) => (mb === null ? kUnmeasured : `${mb}${unit}`);
export const cpuAlert = (cpu: number | null) => cpu !== null && cpu > kCpuAlertPercent;
export const cpuBar = (cpu: number | null) => (cpu === null ? 0 : Math.max(0, Math.min(cpu, 100)));
export const memoryBar = (mb: number | null) => (mb === null ? 0 : Math.max(0, Math.min((mb / kMemoryScaleMb) * 100, 100)));

export type StatusTone = 'red' | 'amber' | 'green';

// The status cell of a control-log row: its dictionary key and colour.
export function logStatus(status: string): { key: string; tone: StatusTone } {
  if (status === 'blocked') return { key: 'security.statusBlocked', tone: 'red' };
  if (status === 'warning') return { key: 'security.statusWarning', tone: 'amber' };
  return { key: 'security.statusNormal', tone: 'green' };
}

export const sizeText = (size: number) => (Number.isFinite(size) ? Math.round(size).toLocaleString('en-US') : '');

// Only rows of the command's shape are listed.
export function integrityRows(answer: unknown): FileIntegrityResult[] | undefined {
  if (!Array.isArray(answer)) return undefined;
  return answer
    .filter((r): r is Record<string, unknown> => !!r && typeof r === 'object')
    .map((r) => ({ file_name: String(r.file_name ?? ''), is_ok: r.is_ok === true, hash: String(r.hash ?? ''), size: Number(r.size ?? 0) }));
}

// The time of day of an entry, 24-hour.
export const timeOfDay = (ms: number) => localTime(new Date(ms));
