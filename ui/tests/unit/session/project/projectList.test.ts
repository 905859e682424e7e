import { describe, expect, it } from 'vitest';

import {
  addBrowsedFolder,
  isIncompatible,
  mergeFolders,
  nameTaken,
  parseProjectList,
  removeItem,
  renameItem,
  type ProjectListItem,
} from '../../../../src/session/project/projectList';

const t = (key: string) => ({ 'projects.sample': 'Sample Plant' })[key] ?? key;

describe('stored project list', () => {
  it.each([
    ['unreadable text', 'not json', []],
    ['not an array', '{"id":"a"}', []],
    ['items without a name dropped', '[{"id":"a"},{"id":"b","name":"  "},{"id":"c","name":"C"}]', ['c']],
    [
      'same name trimmed and without case: the newer stays',
      '[{"id":"old","name":"Plant","createdAt":5},{"id":"new","name":" plant ","createdAt":9}]',
      ['new'],
    ],
    ['newest first, no createdAt counts as 0', '[{"id":"z","name":"Z"},{"id":"a","name":"A","createdAt":3},{"id":"b","name":"B","createdAt":7}]', ['b', 'a', 'z']],
  ])('%s', (_, text, ids) => expect(parseProjectList(text).map((p) => p.id)).toEqual(ids));
});

describe('compatibility', () => {
  it.each([
    [undefined, false],
    ['', false],
    ['1.1.75', true],
    ['0.9.1', true],
    ['1.2.0', false],
    ['1.2.235', false],
    ['2.0.0', false],
  ])('%s -> incompatible %s', (version, want) => expect(isIncompatible(version)).toBe(want));
});

describe('merge of the back end folders', () => {
  const entry = (name: string, path: string, createdAt = 100) => ({ id: 'local_' + name, name, path, createdAt });
  it.each<[string, ProjectListItem[], ReturnType<typeof entry>[], ProjectListItem[], boolean]>([
    [
      'a folder whose path matches takes over the name instead of adding an item',
      [{ id: 'p1', name: 'Old', path: '/r/Plant', createdAt: 50, version: '1.2.0' }],
      [entry('Plant', '/r/Plant')],
      [{ id: 'p1', name: 'Plant', path: '/r/Plant', createdAt: 50, version: '1.2.0' }],
      true,
    ],
    [
      'a translated name is kept; missing createdAt and version are filled',
      [{ id: 'local_Plant', name: 'x', nameKey: 'projects.sample', path: '/r/Plant' }],
      [entry('Plant', '/r/Plant')],
      [{ id: 'local_Plant', name: 'x', nameKey: 'projects.sample', path: '/r/Plant', createdAt: 100, version: '9.9.9' }],
      true,
    ],
    [
      'a new folder is appended with the own version, newest first',
      [{ id: 'p1', name: 'A', path: '/r/A', createdAt: 50, version: '1.2.0' }],
      [entry('A', '/r/A', 50), entry('B', '/r/B', 200)],
      [
        { id: 'local_B', name: 'B', path: '/r/B', createdAt: 200, version: '9.9.9' },
        { id: 'p1', name: 'A', path: '/r/A', createdAt: 50, version: '1.2.0' },
      ],
      true,
    ],
    [
      'nothing new: unchanged',
      [{ id: 'p1', name: 'A', path: '/r/A', createdAt: 50, version: '1.2.0' }],
      [entry('A', '/r/A', 50)],
      [{ id: 'p1', name: 'A', path: '/r/A', createdAt: 50, version: '1.2.0' }],
      false,
    ],
    [
      'the same display name twice (white space and case aside): the newer stays',
      [
        { id: 'n', name: 'Sample Plant', createdAt: 10, version: '1.2.0' },
        { id: 'k', name: 'k', nameKey: 'projects.sample', createdAt: 20, version: '1.2.0' },
      ],
      [entry('Other', '/r/Other', 1)],
      [
        { id: 'k', name: 'k', nameKey: 'projects.sample', createdAt: 20, version: '1.2.0' },
        { id: 'local_Other', name: 'Other', path: '/r/Other', createdAt: 1, version: '9.9.9' },
      ],
      true,
    ],
  ])('%s', (_, list, folders, want, changed) => {
    const merged = mergeFolders(list, folders, '9.9.9', t);
    expect(merged.list).toEqual(want);
    expect(merged.changed).toBe(changed);
  });
});

describe('list actions', () => {
  const list: ProjectListItem[] = [
    { id: 'c', name: 'C', path: '/r/C', createdAt: 3 },
    { id: 'b', name: 'B', createdAt: 2 },
    { id: 'a', name: 'A', nameKey: 'projects.sample', createdAt: 1 },
  ];
  it.each([
    ['the selected one goes: the newest remaining is selected', 'c', 'c', 'b'],
    ['another one goes: the selection stays', 'b', 'c', 'c'],
    ['the last one goes', 'a', 'a', 'c'],
  ])('%s', (_, removed, selected, want) => expect(removeItem(list, removed, selected).selectedId).toBe(want));
  it('removing the only item leaves no selection', () => expect(removeItem([list[0]!], 'c', 'c').selectedId).toBeNull());
  it('an old version is never selected by a removal', () =>
    expect(removeItem([list[0]!, { id: 'old', name: 'Old', version: '1.1.75', createdAt: 2 }, list[1]!], 'c', 'c').selectedId).toBe('b'));

  it.each([
    ['plant', [{ id: 'x', name: ' Plant ' }], true],
    ['Plant2', [{ id: 'x', name: 'Plant' }], false],
    ['   ', [{ id: 'x', name: 'Plant' }], false],
  ])('name %j taken: %s', (name, known, want) => expect(nameTaken(known, name)).toBe(want));

  it('browsing a known folder selects it; an unknown one is added under its last component', () => {
    expect(addBrowsedFolder(list, '/r/C', 99)).toMatchObject({ selectedId: 'c' });
    const added = addBrowsedFolder(list, 'C:\\Work\\Boiler\\', 99);
    expect(added.selectedId).toBe('p99');
    expect(added.list[0]).toEqual({ id: 'p99', name: 'Boiler', path: 'C:\\Work\\Boiler\\', createdAt: 99 });
  });

  it('a rename drops the translated name', () => expect(renameItem(list, 'a', ' New ').find((p) => p.id === 'a')).toEqual({ id: 'a', name: 'New', createdAt: 1 }));
});
