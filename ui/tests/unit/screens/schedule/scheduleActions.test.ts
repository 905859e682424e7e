import { describe, expect, it } from 'vitest';

import type { SchedulesApi } from '../../../../src/api/schedules';
import { HttpError, type StatusReply } from '../../../../src/platform/http';
import { changeScheduleTag, deleteSchedules, saveSchedule, toggleSchedule } from '../../../../src/screens/schedule/scheduleActions';
import { blankData } from '../../../../src/screens/schedule/rules/scheduleData';

type Answer = StatusReply | Error;

function fakeApi(answers: Record<string, Answer> = {}) {
  const calls: string[] = [];
  const bodies: { id: string; data: unknown; enabled: boolean }[] = [];
  const answer = async (key: string): Promise<StatusReply> => {
    calls.push(key);
    const a = answers[key] ?? { status: 'success' };
    if (a instanceof Error) throw a;
    return a;
  };
  const api: SchedulesApi = {
    list: async () => ({ status: 'success', schedules: [] }),
    get: async () => ({ status: 'success' }),
    save: (record) => {
      bodies.push(record);
      return answer(`POST ${record.id}`);
    },
    remove: (id) => answer(`DELETE ${id}`),
  };
  return { api, calls, bodies };
}

describe('schedule actions', () => {
  it.each([
    { answer: { status: 'success' }, outcome: { kind: 'ok' } },
    { answer: { status: 'error' }, outcome: { kind: 'refused' } },
    { answer: new HttpError('disk full', 500, { message: 'disk full' }), outcome: { kind: 'error', message: 'disk full' } },
    { answer: new Error(''), outcome: { kind: 'error', message: '' } },
  ])('a save answered $answer gives $outcome', async ({ answer, outcome }) => {
    const { api } = fakeApi({ 'POST t1': answer });
    expect(await saveSchedule(api, 't1', blankData(), false)).toEqual(outcome);
  });

  it('a toggle without stored data posts an empty grid with the editor values, the flag inverted', async () => {
    const { api, bodies } = fakeApi();
    const editor = { ...blankData(), inverted: true, activeValue: 5 };
    editor.grid[1]![3] = true;
    await toggleSchedule(api, 't1', undefined, editor, false);
    expect(bodies[0]).toMatchObject({ id: 't1', enabled: true, data: { inverted: true, activeValue: 5, grid: blankData().grid } });
  });

  it.each<{ name: string; answers: Record<string, Answer>; ok: boolean; calls: string[] }>([
    { name: 'both stored', answers: {}, ok: true, calls: ['POST new', 'POST old'] },
    { name: 'the new tag refused: the old one untouched', answers: { 'POST new': { status: 'error' } }, ok: false, calls: ['POST new'] },
    { name: 'the new tag failing', answers: { 'POST new': new Error('x') }, ok: false, calls: ['POST new'] },
  ])('tag change, $name', async ({ answers, ok, calls }) => {
    const fake = fakeApi(answers);
    expect(await changeScheduleTag(fake.api, 'old', 'new', blankData())).toBe(ok);
    expect(fake.calls).toEqual(calls);
    expect(fake.bodies.every((b) => b.enabled === false)).toBe(true);
  });

  it('deletes one schedule at a time and names those whose DELETE failed; one never stored is gone', async () => {
    const { api, calls } = fakeApi({
      'DELETE b': new HttpError('Request failed with status code 500', 500, undefined),
      'DELETE c': { status: 'error' },
      'DELETE d': new HttpError('Schedule not found', 404, { status: 'not_found' }),
      'DELETE e': { status: 'not_found' },
    });
    expect([...(await deleteSchedules(api, ['a', 'b', 'c', 'd', 'e']))]).toEqual(['b', 'c']);
    expect(calls).toEqual(['DELETE a', 'DELETE b', 'DELETE c', 'DELETE d', 'DELETE e']);
  });
});
