import { describe, expect, it } from 'vitest';

import { buildArguments, commandName, deliver } from '../../../src/platform/invoke';
import { computeApiBase, detectDesktop, handedApiBase } from '../../../src/platform/desktop';

describe('shell command arguments', () => {
  const cases: Array<[string, unknown[], Record<string, unknown>]> = [
    ['write-project-file', ['/p', 'pages.spg', '{}'], { projectPath: '/p', filename: 'pages.spg', dataString: '{}' }],
    ['backup-project', ['/p', 'Plant', true], { projectPath: '/p', projectName: 'Plant', includeDb: true }],
    ['read-project-file', ['/p', 'a', 'extra'], { projectPath: '/p', filename: 'a' }],
    ['rename-project-folder', ['old'], { oldName: 'old' }],
    ['write_native_modbus', ['COM1', 1, 6, 40001, 5], { port: 'COM1', slaveId: 1, fc: 6, address: 40001, value: 5 }],
    ['window_ping', [{ memoryMb: 120 }], { memoryMb: 120 }],
    ['close-window', [], {}],
    ['get-system-logs', [{ a: 1 }], { a: 1 }],
    ['unknown-command', ['text'], {}],
    ['unknown-command', [[1, 2]], {}],
    ['unknown-command', [{ a: 1 }, { b: 2 }], {}],
    ['save-file', [{ defaultPath: 'x.csv' }], { options: { defaultPath: 'x.csv' } }],
  ];
  it.each(cases)('%s %j', (command, args, want) => expect(buildArguments(command, args)).toEqual(want));

  it.each([
    ['read-project-file', 'read_project_file'],
    ['window_ping', 'window_ping'],
    ['a-b-c', 'a_b_c'],
  ])('%s is sent as %s', (given, sent) => expect(commandName(given)).toBe(sent));

  it('gives a two-parameter handler a placeholder sender first', () => {
    const seen: unknown[][] = [];
    deliver((payload: unknown) => seen.push([payload]), 'ko');
    deliver((sender: unknown, payload: unknown) => seen.push([sender, payload]), 'en');
    expect(seen).toEqual([['ko'], [{ senderId: 0 }, 'en']]);
  });
});

describe('desktop test and API base', () => {
  it.each([
    [{}, false],
    [{ __TAVRIX_INTERNALS__: {} }, true],
    [{ __TAVRIX_IPC__: {} }, true],
    [{ __TAVRIX__: {} }, true],
    [{ __TAVRIX__: null }, false],
  ])('%j is desktop: %s', (scope, want) => expect(detectDesktop(scope)).toBe(want));

  it('uses the serving origin in a browser and the loopback API in the desktop', () => {
    expect(computeApiBase(false, 'http://plant-pc:8080')).toBe('http://plant-pc:8080/api');
    expect(computeApiBase(true, 'tavrix://localhost')).toBe('http://127.0.0.1:5001/api');
  });

  it.each([
    [{ __TAVRIX__: { apiBase: 'http://127.0.0.1:40123/api' } }, 'http://127.0.0.1:40123/api'],
    [{ __TAVRIX_IPC__: { apiBase: 'http://127.0.0.1:40123/api' } }, 'http://127.0.0.1:40123/api'],
    [{ __TAVRIX__: { apiBase: '' } }, 'http://127.0.0.1:5001/api'],
    [{ __TAVRIX__: { apiBase: 40123 } }, 'http://127.0.0.1:5001/api'],
    [{ __TAVRIX__: {} }, 'http://127.0.0.1:5001/api'],
  ])('the desktop uses the base its shell hands over: %j', (scope, want) =>
    expect(computeApiBase(true, 'tavrix://localhost', handedApiBase(scope))).toBe(want));
});
