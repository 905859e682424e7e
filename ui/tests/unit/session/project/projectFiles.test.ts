import { describe, expect, it } from 'vitest';

import { projectApi } from '../../../../src/api/projects';
import { HttpError } from '../../../../src/platform/http';
import { readProjectFiles } from '../../../../src/session/project/projectFiles';
import { ProjectWriter, type ProjectState } from '../../../../src/session/project/projectWriter';

// A project folder behind a recording shell and HTTP road. Writes can be held open, so a test
// sees whether a second run starts while the first is still writing.
function fakeProject(files: Record<string, string | Error> = {}) {
  const disk: Record<string, string | Error> = { ...files };
  const log: string[] = [];
  let hold: Promise<void> | null = null;
  let inFlight = 0;
  let overlapped = false;
  const invoke = async <T,>(command: string, ...args: unknown[]): Promise<T> => {
    const [, file, text] = args as [string, string, string];
    log.push(`${command} ${file}`);
    if (command === 'read-project-file') {
      const content = disk[file];
      if (content instanceof Error) throw content;
      return (content ?? null) as T;
    }
    inFlight++;
    if (inFlight > 1) overlapped = true;
    if (hold) await hold;
    disk[file] = text;
    inFlight--;
    return true as T;
  };
  const http = {
    get: async <T,>(path: string): Promise<T> => {
      log.push(`GET ${path}`);
      if (path.startsWith('/tags')) return { AI: { t1: { id: 't1', value: '1' } } } as T;
      return { status: 'success', data: { commType: 'modbus_tcp', historyModels: [{ id: 'from-db' }] } } as T;
    },
    post: async <T,>(path: string, body: unknown): Promise<T> => {
      log.push(`POST ${path} ${JSON.stringify(body)}`);
      return { status: 'success' } as T;
    },
  };
  return {
    api: projectApi(invoke, http),
    disk,
    log,
    overlapped: () => overlapped,
    holdWrites: () => {
      let release!: () => void;
      hold = new Promise((r) => (release = r));
      return () => {
        hold = null;
        release();
      };
    },
  };
}

const state = (over: Partial<ProjectState> = {}): ProjectState => ({
  folder: '/proj/P',
  name: 'P',
  pages: [{ id: 'main', name: '새 화면', components: [] }],
  activePageId: 'main',
  startupPageId: 'main',
  wireData: { main: { nodes: [], connections: [] } },
  historyModels: [{ id: 'h' }],
  reportModels: [{ id: 'r' }],
  ...over,
});

const broken = new Error('disk gone');

describe('reading a project', () => {
  const good = {
    'pages.spg': '[{"id":"a"}]',
    'state.sst': '{"activePageId":"a","startupPageId":"a"}',
    'wiresheet.sws': '{"a":{}}',
    'history.shs': '[{"id":"h"}]',
    'report.srp': '[{"id":"r"}]',
  };
  it.each([
    ['all files', good, [], [], 5],
    ['a missing file reads as nothing', { ...good, 'wiresheet.sws': undefined }, [], [], 5],
    ['a corrupt wire sheet only skips that file', { ...good, 'wiresheet.sws': '{oops' }, ['wiresheet.sws'], [], 5],
    ['a corrupt page list ends the reading', { ...good, 'pages.spg': '[{"id"' }, ['pages.spg'], ['state.sst', 'wiresheet.sws', 'history.shs', 'report.srp'], 1],
    ['a page list that is no list ends the reading', { ...good, 'pages.spg': '{}' }, ['pages.spg'], ['state.sst', 'wiresheet.sws', 'history.shs', 'report.srp'], 1],
    ['a corrupt state ends the reading', { ...good, 'state.sst': 'x' }, ['state.sst'], ['wiresheet.sws', 'history.shs', 'report.srp'], 2],
    ['a refused read ends the reading', { ...good, 'history.shs': broken }, ['history.shs'], ['report.srp'], 4],
  ])('%s', async (_, files, unreadable, unread, reads) => {
    const p = fakeProject(Object.fromEntries(Object.entries(files).filter(([, v]) => v !== undefined)) as Record<string, string | Error>);
    const loaded = await readProjectFiles(p.api, 'desktop', '/proj/P');
    expect(loaded.unreadable).toEqual(unreadable);
    expect(loaded.unread).toEqual(unread);
    expect(p.log.filter((l) => l.startsWith('read-project-file'))).toHaveLength(reads);
  });

  it('without history models in the file the database models are used (desktop only)', async () => {
    const desktop = fakeProject({ 'history.shs': '[]' });
    expect((await readProjectFiles(desktop.api, 'desktop', '/proj/P')).historyModels).toEqual([{ id: 'from-db' }]);
    const browser = fakeProject();
    expect((await readProjectFiles(browser.api, 'browser', undefined)).historyModels).toBeUndefined();
    expect(browser.log).toEqual([
      'GET /project-file?name=pages.spg',
      'GET /project-file?name=state.sst',
      'GET /project-file?name=wiresheet.sws',
      'GET /project-file?name=history.shs',
      'GET /project-file?name=report.srp',
    ]);
  });

  it('a browser whose session is refused reads nothing and calls no file unreadable', async () => {
    const p = fakeProject();
    const refused = { ...p.api, readServedFile: () => Promise.reject(new HttpError('Unauthorized', 401, {})) };
    const loaded = await readProjectFiles(refused, 'browser', undefined);
    expect(loaded.unreadable).toEqual([]);
    expect(loaded.unread).toEqual(['pages.spg', 'state.sst', 'wiresheet.sws', 'history.shs', 'report.srp']);
    const failing = { ...p.api, readServedFile: () => Promise.reject(new HttpError('Server error', 500, {})) };
    expect((await readProjectFiles(failing, 'browser', undefined)).unreadable).toEqual(['pages.spg']);
  });
});

describe('writing a project', () => {
  it('writes the eight steps in order', async () => {
    const p = fakeProject();
    const writer = new ProjectWriter(p.api);
    writer.requestAutoWrite(() => state());
    await writer.idle();
    expect(p.log).toEqual([
      'write-project-file pages.spg',
      'write-project-file state.sst',
      'write-project-file wiresheet.sws',
      'write-project-file history.shs',
      'write-project-file report.srp',
      'GET /tags?all=true',
      'write-project-file tags.stg',
      'POST /configs {"historyModels":[{"id":"h"}]}',
      'GET /configs',
      'write-project-file config.scf',
    ]);
    expect(JSON.parse(p.disk['tags.stg'] as string)).toEqual({ AI: { t1: { id: 't1', value: '1' } } });
    expect(p.disk['config.scf']).toBe(JSON.stringify({ commType: 'modbus_tcp', historyModels: [{ id: 'from-db' }] }, null, 2));
    expect(p.disk['state.sst']).toBe('{"activePageId":"main","startupPageId":"main"}');
  });

  it('runs one at a time under 50 quick changes and ends at the latest state', async () => {
    const p = fakeProject();
    const writer = new ProjectWriter(p.api);
    const release = p.holdWrites();
    let latest = state();
    for (let i = 0; i < 50; i++) {
      latest = state({ pages: [{ id: 'main', name: `v${i}` }] });
      writer.requestAutoWrite(() => latest);
      await Promise.resolve();
    }
    release();
    await writer.idle();
    expect(p.overlapped()).toBe(false);
    expect(p.log.filter((l) => l === 'write-project-file pages.spg')).toHaveLength(2);
    expect(JSON.parse(p.disk['pages.spg'] as string)[0].name).toBe('v49');
  });

  it('a file that could not be read is left as it is; a corrupt page list stops every auto-write', async () => {
    const skipped = fakeProject({ 'report.srp': '{corrupt' });
    const w1 = new ProjectWriter(skipped.api);
    const loaded = await readProjectFiles(skipped.api, 'desktop', '/proj/P');
    w1.keepUnwritten([...loaded.unreadable, ...loaded.unread]);
    w1.requestAutoWrite(() => state());
    await w1.idle();
    expect(skipped.disk['report.srp']).toBe('{corrupt');
    expect(skipped.disk['history.shs']).toBe('[{"id":"h"}]');

    const corrupt = fakeProject({ 'pages.spg': '[{"id":"a",' });
    const w2 = new ProjectWriter(corrupt.api);
    const read = await readProjectFiles(corrupt.api, 'desktop', '/proj/P');
    w2.keepUnwritten([...read.unreadable, ...read.unread]);
    corrupt.log.length = 0;
    w2.requestAutoWrite(() => state());
    await w2.idle();
    expect(corrupt.log).toEqual([]);
    expect(corrupt.disk['pages.spg']).toBe('[{"id":"a",');
    // An explicit save still writes.
    expect(await w2.forceSave(() => state())).toEqual({ saved: true });
    expect(corrupt.log).toEqual(['write-project-file P.proj', 'write-project-file pages.spg']);
  });

  it('a forced save says what it did', async () => {
    const p = fakeProject();
    const writer = new ProjectWriter(p.api);
    expect(await writer.forceSave(() => state({ folder: undefined }))).toEqual({ saved: false, reason: 'no-folder' });
    expect(p.log).toEqual([]);
    const failing = projectApi(async () => false as never, { get: async () => ({}) as never, post: async () => ({}) as never });
    expect(await new ProjectWriter(failing).forceSave(() => state())).toEqual({ saved: false, reason: 'error', message: 'write failed: P.proj' });
  });

  it('a failed page write ends the run before anything else is written', async () => {
    const log: string[] = [];
    const api = projectApi(
      async (command: string, ...args: unknown[]) => {
        log.push(String(args[1]));
        return (command === 'write-project-file' ? false : null) as never;
      },
      { get: async (p: string) => (log.push(p), {}) as never, post: async () => ({}) as never },
    );
    const writer = new ProjectWriter(api);
    writer.requestAutoWrite(() => state());
    await writer.idle();
    expect(log).toEqual(['pages.spg']);
  });
});
