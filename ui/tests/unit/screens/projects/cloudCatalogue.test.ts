import { describe, expect, it, vi } from 'vitest';

import {
  kCatalogueTimeoutMs,
  loadCatalogue,
  localPathFor,
  sampleEntries,
  syncCloudEntry,
  type CatalogueDeps,
  type CloudEntry,
} from '../../../../src/screens/projects/cloudCatalogue';
import type { ProjectListItem } from '../../../../src/session/project/projectList';

const base = 'http://127.0.0.1:7001/';
const reply = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });

function deps(over: Partial<CatalogueDeps>): CatalogueDeps & { timers: Array<() => void> } {
  const timers: Array<() => void> = [];
  return {
    base,
    online: true,
    fetch: vi.fn(() => Promise.resolve(reply(200, []))),
    setTimer: (run) => timers.push(run),
    clearTimer: vi.fn(),
    timers,
    ...over,
  };
}

describe('cloud catalogue', () => {
  it('asks nothing while offline or without an address', async () => {
    const offline = deps({ online: false });
    expect(await loadCatalogue(offline)).toEqual({ kind: 'offline' });
    const unset = deps({ base: undefined });
    expect(await loadCatalogue(unset)).toEqual({ kind: 'unconfigured' });
    expect(offline.fetch).not.toHaveBeenCalled();
    expect(unset.fetch).not.toHaveBeenCalled();
  });

  it('lists the catalogue, as text only', async () => {
    const d = deps({ fetch: vi.fn(() => Promise.resolve(reply(200, [{ id: 7, name: 'A', path: '/p/a', version: '1.2.3' }, { name: 'no id' }]))) });
    expect(await loadCatalogue(d)).toEqual({ kind: 'listed', entries: [{ id: '7', name: 'A', path: '/p/a', version: '1.2.3' }] });
    expect(vi.mocked(d.fetch).mock.calls[0]![0]).toBe('http://127.0.0.1:7001/api/projects');
  });

  it.each([
    ['status', () => Promise.resolve(reply(503, {})), 'HTTP error! status: 503'],
    ['not a list', () => Promise.resolve(reply(200, { projects: [] })), 'Invalid response format'],
    ['refused', () => Promise.reject(new TypeError('Failed to fetch')), 'Failed to fetch'],
  ])('falls back to the marked samples: %s', async (_name, fetch, reason) => {
    const result = await loadCatalogue(deps({ fetch }));
    expect(result).toEqual({ kind: 'failed', reason, entries: sampleEntries(base) });
    expect(sampleEntries(base).map((e) => [e.id, e.version, e.path, e.sample])).toEqual([
      ['cloud-proj-factory', '1.2.204', 'http://127.0.0.1:7001/projects/factory_monitor', true],
      ['cloud-proj-building', '1.2.179', 'http://127.0.0.1:7001/projects/smart_building', true],
      ['cloud-proj-bems', '1.2.204', 'http://127.0.0.1:7001/projects/bems_dashboard', true],
    ]);
  });

  it('aborts a catalogue that does not answer after 5 s', async () => {
    const d = deps({
      fetch: (_url, init) =>
        new Promise((_resolve, reject) => init.signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')))),
    });
    const setTimer = vi.fn((run: () => void, ms: number) => (d.timers.push(run), ms));
    const pending = loadCatalogue({ ...d, setTimer });
    expect(setTimer.mock.calls[0]![1]).toBe(kCatalogueTimeoutMs);
    d.timers[0]!();
    expect((await pending).kind).toBe('failed');
  });

  it.each([
    [[{ id: 'a', name: 'a' }, { id: 'b', name: 'b', path: 'C:\\Users\\x\\Documents\\Tavrix\\projects\\B' }], 'C:\\Users\\x\\Documents\\Tavrix\\projects\\Cloud'],
    [[{ id: 'b', name: 'b', path: '/home/x/Documents/Tavrix/projects/B/' }], '/home/x/Documents/Tavrix/projects/Cloud'],
    [[{ id: 'a', name: 'a', path: '.' }], 'Documents/Tavrix/projects/Cloud'],
  ])('local path of a synchronised project', (list, want) => expect(localPathFor(list as ProjectListItem[], 'Cloud')).toBe(want));
});

describe('cloud sync', () => {
  const entry: CloudEntry = { id: 'x1', name: 'Cloud', path: '/projects/x', version: '1.2.204' };
  const run = (post: () => Promise<Response>, list: ProjectListItem[] = [], isDesktop = true) => {
    const saved: ProjectListItem[][] = [];
    const waits: number[] = [];
    const done = syncCloudEntry(
      {
        base,
        isDesktop,
        now: () => 42,
        wait: (ms) => (waits.push(ms), Promise.resolve()),
        post,
        createFolder: () => Promise.resolve({ success: true, path: '/home/x/Documents/Tavrix/projects/Cloud' }),
        list: () => list,
        save: (l) => saved.push(l),
      },
      entry,
    );
    return { done, saved, waits };
  };

  it('adds the synchronised project once the catalogue took the request', async () => {
    const post = vi.fn(() => Promise.resolve(reply(200, {})));
    const { done, saved, waits } = run(post);
    expect(await done).toEqual({ id: 'local-cloud-x1-42', name: 'Cloud', path: '/home/x/Documents/Tavrix/projects/Cloud', version: '1.2.204', createdAt: 42 });
    expect(post).toHaveBeenCalledWith('http://127.0.0.1:7001/api/projects/x1/sync', { name: 'Cloud', version: '1.2.204' });
    expect(waits).toEqual([1500]);
    expect(saved).toHaveLength(1);
  });

  it.each([
    ['refused', () => Promise.resolve(reply(500, {}))],
    ['unreachable', () => Promise.reject(new TypeError('Failed to fetch'))],
  ])('creates nothing when the request failed: %s', async (_name, post) => {
    const { done, saved } = run(post);
    expect(await done).toBeNull();
    expect(saved).toEqual([]);
  });

  it('reuses a known project of the same name', async () => {
    const known = { id: 'p1', name: 'Cloud', path: '/elsewhere/Cloud' };
    const { done, saved } = run(() => Promise.resolve(reply(200, {})), [known]);
    expect(await done).toBe(known);
    expect(saved).toEqual([]);
  });
});
