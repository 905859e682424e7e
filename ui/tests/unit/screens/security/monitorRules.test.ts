import { describe, expect, it } from 'vitest';

import { kControlLogLimit, withEntry, type LoggedControl } from '../../../../src/canvas/runtime/controlLog';
import { kControlBlocked } from '../../../../src/canvas/runtime/controlWrite';
import { cpuAlert, cpuBar, cpuText, integrityRows, kNoTelemetry, logStatus, memoryBar, memoryText, nextTelemetry, sizeText } from '../../../../src/screens/security/monitorRules';

describe('resource meters', () => {
  it.each([
    [95, '95.0%', true, 95],
    [90, '90.0%', false, 90],
    [12.345, '12.3%', false, 12.345],
    [140, '140.0%', true, 100],
    [null, '—', false, 0],
  ])('cpu %s', (cpu, text, red, bar) => {
    expect([cpuText(cpu), cpuAlert(cpu), cpuBar(cpu)]).toEqual([text, red, bar]);
  });

  it.each([
    [8192, 100],
    [2048, 50],
    [0, 0],
    [null, 0],
  ])('memory %s MB fills %d %%', (mb, bar) => {
    expect(memoryBar(mb)).toBe(bar);
  });

  it.each([
    [300, '300 MB'],
    [0, '0 MB'],
    [null, '—'],
  ])('memory %s reads %s', (mb, text) => expect(memoryText(mb, ' MB')).toBe(text));

  it.each([
    ['a full answer', { cpu_usage: 5, memory_mb: 300 }, { cpu_usage: 5, memory_mb: 300 }],
    ['a partial answer keeps the rest', { cpu_usage: 7 }, { cpu_usage: 7, memory_mb: 200 }],
    ['no answer keeps both', null, { cpu_usage: 1, memory_mb: 200 }],
  ])('telemetry: %s', (_, answer, expected) => {
    expect(nextTelemetry({ cpu_usage: 1, memory_mb: 200 }, answer)).toEqual(expected);
  });

  it('a first reading without a figure leaves that figure unmeasured', () => {
    expect(nextTelemetry(kNoTelemetry, { memory_mb: 90 })).toEqual({ cpu_usage: null, memory_mb: 90 });
  });
});

describe('table cells', () => {
  it.each([
    ['blocked', 'security.statusBlocked', 'red'],
    ['warning', 'security.statusWarning', 'amber'],
    ['normal', 'security.statusNormal', 'green'],
  ])('status %s', (status, key, tone) => {
    expect(logStatus(status)).toEqual({ key, tone });
  });

  it('sizes with thousands separators; integrity rows of the command shape', () => {
    expect(sizeText(1234567)).toBe('1,234,567');
    expect(integrityRows([{ file_name: 'a.db', is_ok: true, hash: 'ab', size: 3 }, 'x'])).toEqual([{ file_name: 'a.db', is_ok: true, hash: 'ab', size: 3 }]);
    expect(integrityRows({ error: 'x' })).toBeUndefined();
  });
});

describe('control log', () => {
  const entry = (n: number) => ({ tag: `DO:t${n}`, action: 'Modbus Write', value: n, status: 'normal', message: '' });

  it('newest first, with id and time', () => {
    let list: LoggedControl[] = [];
    list = withEntry(list, entry(1), 1000, () => 0.5);
    list = withEntry(list, { tag: 'DO:t', value: '1', ...kControlBlocked }, 2000, () => 0.25);
    expect(list.map((e) => [e.status, e.message, e.timestamp])).toEqual([
      ['blocked', 'Too many requests in 5s', 2000],
      ['normal', '', 1000],
    ]);
    expect(list[0]!.id).toMatch(/^[0-9a-z]+$/);
  });

  it.each([99, 100, 101, 250])('after %d entries at most 100 kept, the newest', (n) => {
    let list: LoggedControl[] = [];
    for (let i = 1; i <= n; i++) list = withEntry(list, entry(i), i, () => i / (n + 1));
    expect(list).toHaveLength(Math.min(n, kControlLogLimit));
    expect(list[0]!.value).toBe(n);
    expect(list.at(-1)!.value).toBe(Math.max(1, n - kControlLogLimit + 1));
  });
});
