// What the screen's buttons and menus ask of the back end, as outcomes the screen turns into toasts.
// The back end's schedule engine alone writes tags; these only store schedules.
import type { SchedulesApi } from '../../api/schedules';
import { HttpError, isSuccess } from '../../platform/http';
import { emptyGrid } from './rules/grid';
import { blankData, type ScheduleData } from './rules/scheduleData';

export type Outcome = { kind: 'ok' } | { kind: 'refused' } | { kind: 'error'; message: string };

function errorText(error: unknown): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === 'string' && error) return error;
  return '';
}

async function post(api: SchedulesApi, id: string, data: unknown, enabled: boolean): Promise<Outcome> {
  try {
    const reply = await api.save({ id, data, enabled });
    return isSuccess(reply) ? { kind: 'ok' } : { kind: 'refused' };
  } catch (error) {
    return { kind: 'error', message: errorText(error) };
  }
}

export function saveSchedule(api: SchedulesApi, id: string, data: ScheduleData, enabled: boolean): Promise<Outcome> {
  return post(api, id, data, enabled);
}

// The stored data, else an empty grid with the editor's check boxes and values.
export function toggleSchedule(api: SchedulesApi, id: string, stored: unknown, editor: ScheduleData, enabled: boolean): Promise<Outcome> {
  const data = stored ?? { ...editor, grid: emptyGrid() };
  return post(api, id, data, !enabled);
}

export function duplicateSchedule(api: SchedulesApi, newId: string, sourceData: unknown): Promise<Outcome> {
  return post(api, newId, sourceData ?? blankData(), false);
}

// The new tag first; only when it is stored is the old one disabled.
export async function changeScheduleTag(api: SchedulesApi, oldId: string, newId: string, data: ScheduleData): Promise<boolean> {
  const first = await post(api, newId, data, false);
  if (first.kind !== 'ok') return false;
  const second = await post(api, oldId, data, false);
  return second.kind === 'ok';
}

function notFound(reply: unknown): boolean {
  return !!reply && typeof reply === 'object' && (reply as { status?: unknown }).status === 'not_found';
}

// One DELETE per schedule; the ids whose DELETE failed. A schedule the server does not hold (a
// node never saved) is gone already.
export async function deleteSchedules(api: SchedulesApi, ids: readonly string[]): Promise<Set<string>> {
  const failed = new Set<string>();
  for (const id of ids) {
    try {
      const reply = await api.remove(id);
      if (!isSuccess(reply) && !notFound(reply)) failed.add(id);
    } catch (error) {
      if (!(error instanceof HttpError && notFound(error.body))) failed.add(id);
    }
  }
  return failed;
}
