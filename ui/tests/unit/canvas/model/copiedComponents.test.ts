import { describe, expect, it } from 'vitest';

import { copyWithFreshIds, importedComponents } from '../../../../src/canvas/model/copiedComponents';
import { duplicatePage, importTemplatePage, type PageListState } from '../../../../src/canvas/model';

// A seeded source (a linear congruential generator), the same run after run.
const counting = (seed = 1) => {
  let n = seed;
  return () => {
    n = (n * 1103515245 + 12345) % 2147483648;
    return n / 2147483648;
  };
};

const pump = (id: string) => ({ id, type: 'Pump', x: 0, y: 0 });
const pipe = (id: string, start: unknown, end: unknown) => ({ id, type: 'ConnectedPipe', startComponentId: start, startPort: 'right', endComponentId: end, endPort: 'left', waypoints: [] });

type Ends = [unknown, unknown];
const endsOf = (list: unknown[], id: string): Ends => {
  const found = list.find((c) => !!c && (c as { name?: string }).name === id) as { startComponentId: unknown; endComponentId: unknown };
  return [found.startComponentId, found.endComponentId];
};
const newIdOf = (list: unknown[], name: string) => (list.find((c) => (c as { name?: string }).name === name) as { id: string }).id;
const named = (c: unknown): Record<string, unknown> => ({ ...(c as Record<string, unknown>), name: (c as { id: string }).id });

describe('imported pipes keep their ends', () => {
  it.each<[string, unknown[], string, [string | unknown, string | unknown]]>([
    ['both ends on equipment of the file', [pump('a'), pump('b'), pipe('p', 'a', 'b')], 'p', ['@a', '@b']],
    ['the pipe listed before its equipment', [pipe('p', 'b', 'a'), pump('a'), pump('b')], 'p', ['@b', '@a']],
    ['one end free (null)', [pump('a'), pipe('p', 'a', null)], 'p', ['@a', null]],
    ['one end on a component the file does not hold', [pump('a'), pipe('p', 'gone', 'a')], 'p', ['gone', '@a']],
    ['a pipe bound to another pipe', [pump('a'), pipe('q', 'a', null), pipe('p', 'q', 'a')], 'p', ['@q', '@a']],
    ['no bound ends at all', [pipe('p', undefined, '')], 'p', [undefined, '']],
  ])('%s', (_, file, pipeId, expected) => {
    const input = file.map(named);
    const out = importedComponents(input, 1700000000000, counting());
    const want = expected.map((e) => (typeof e === 'string' && e.startsWith('@') ? newIdOf(out, e.slice(1)) : e));
    expect(endsOf(out, pipeId)).toEqual(want);
    // The file's records are not changed.
    expect(input.map((c) => c.id)).toEqual(file.map((c) => (c as { id: string }).id));
  });

  it('every record gets type + "_" + time + "_" + 9 base-36 characters, unique even when the source repeats', () => {
    const out = importedComponents([pump('a'), pump('b'), { id: 'x' }, 'note', null, pipe('p', 'a', 'b')], 5, () => 0);
    expect(out.map((c) => (c && typeof c === 'object' ? (c as { id: string }).id : c))).toEqual([
      'Pump_5_000000000', 'Pump_5_000000000_1', 'component_5_000000000', 'note', null, 'ConnectedPipe_5_000000000',
    ]);
    expect(endsOf(out.map((c) => (c && typeof c === 'object' && (c as { type?: string }).type === 'ConnectedPipe' ? { ...c, name: 'p' } : c)), 'p')).toEqual(['Pump_5_000000000', 'Pump_5_000000000_1']);
  });

  it('records left under their own ids are kept and pipes to them too', () => {
    const out = copyWithFreshIds([pump('a'), { id: 7, note: 'undrawn' }, pipe('p', 'a', 'z')], (c) => (c.type === undefined ? null : `n_${String(c.id)}`));
    expect(out).toEqual([pump('n_a'), { id: 7, note: 'undrawn' }, { ...pipe('n_p', 'n_a', 'z') }]);
  });
});

const empty = (): PageListState => ({ pages: [{ id: 'home', name: 'Home', components: [] }], activePageId: 'home', startupPageId: 'home' });

describe('importing pages', () => {
  it.each([
    ['one file', 1, ['page_9']],
    ['two files in the same millisecond', 2, ['page_9', 'page_9_1']],
    ['three files in the same millisecond', 3, ['page_9', 'page_9_1', 'page_9_2']],
  ])('%s: the later pages take the batch form, every id distinct', (_, count, expected) => {
    const file = [pump('a'), pump('b'), pipe('p', 'a', 'b')];
    let s = empty();
    const random = counting();
    for (let i = 0; i < count; i++) s = importTemplatePage(s, `T${i}`, file, 9, random);
    const added = s.pages.slice(1);
    expect(added.map((p) => p.id)).toEqual(expected);
    expect(s.activePageId).toBe(expected.at(-1));
    const componentIds = added.flatMap((p) => (p.components as Array<{ id: string }>).map((c) => c.id));
    expect(new Set([...componentIds, 'a', 'b', 'p']).size).toBe(componentIds.length + 3);
    for (const p of added) {
      const [a, b, bound] = p.components as Array<Record<string, unknown>>;
      expect([bound!.startComponentId, bound!.endComponentId]).toEqual([a!.id, b!.id]);
      expect(p).not.toHaveProperty('canvasSettings');
    }
  });

  it('a duplicated page keeps its pipes on the copies', () => {
    const s: PageListState = { pages: [{ id: 'a', name: 'A', components: [pump('m'), pipe('p', 'm', 'gone')] }], activePageId: 'a', startupPageId: 'a' };
    const next = duplicatePage(s, 'a', (name) => `${name} copy`, 3, counting());
    const [m, p] = next.pages[1]!.components as Array<Record<string, unknown>>;
    expect(m!.id).not.toBe('m');
    expect([p!.startComponentId, p!.endComponentId]).toEqual([m!.id, 'gone']);
    expect((s.pages[0]!.components as Array<Record<string, unknown>>)[1]!.startComponentId).toBe('m');
  });
});
