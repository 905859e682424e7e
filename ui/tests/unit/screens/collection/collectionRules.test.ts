import { describe, expect, it } from 'vitest';

import {
  baseFolder,
  builtInModel,
  canSave,
  deleteModel,
  displayUnit,
  intervalChoice,
  kUnitMarker,
  loadedModel,
  migratePaths,
  newModel,
  saveModel,
  selectModel,
  tagNameOf,
  unitChoice,
  withName,
  withTag,
  writeBack,
  type CollectionModel,
} from '../../../../src/screens/collection/rules/collectionModel';

const kBase = 'C:\\Users\\kim\\Documents\\Tavrix\\history';
const complete: CollectionModel = { ...newModel(0, 1000, kBase), tags: ['ai_1'], unit: 'kW' };

describe('choices of the form', () => {
  it.each([
    ['15분', '15분'],
    ['1일', '1일'],
    ['60', '직접입력'],
    ['', '직접입력'],
  ])('interval %j shows %j', (interval, want) => expect(intervalChoice(interval)).toBe(want));

  it.each([
    ['', ''],
    ['kWh', 'kWh'],
    ['hPa', '직접입력'],
    [kUnitMarker, '직접입력'],
  ])('unit %j shows %j', (unit, want) => expect(unitChoice(unit)).toBe(want));

  it('the marker is no unit on the screens that show one', () => {
    expect([displayUnit(kUnitMarker), displayUnit('hPa'), displayUnit(undefined)]).toEqual(['', 'hPa', '']);
  });
});

describe('save conditions', () => {
  it.each([
    ['a complete model', {}, true],
    ['a custom interval "60"', { interval: '60' }, true],
    ['an empty custom interval', { interval: '' }, false],
    ['a blank custom interval', { interval: '  ' }, false],
    ['EVENT needs no interval', { method: 'EVENT', interval: '' }, true],
    ['no unit ("없음")', { unit: '' }, false],
    ['the custom unit left empty (the marker)', { unit: kUnitMarker }, false],
    ['a free unit', { unit: 'hPa' }, true],
    ['no tag', { tags: [] }, false],
    ['no name', { name: ' ' }, false],
    ['no save path', { savePath: '' }, false],
  ] as Array<[string, Partial<CollectionModel>, boolean]>)('%s', (_, changes, want) => expect(canSave({ ...complete, ...changes })).toBe(want));

  it('a save replaces the selected entry; one that fails writes nothing; the built-in model becomes an entry', () => {
    const other = newModel(1, 2000, kBase);
    const list = [newModel(0, 1000, kBase), other];
    const saved = saveModel(list, 'coll_1000', { ...complete, interval: '60' });
    expect(saved?.map((m) => [m.id, m.interval, m.unit])).toEqual([['coll_1000', '60', 'kW'], ['coll_2000', '15분', '']]);
    expect(saveModel(list, 'coll_1000', { ...complete, interval: '' })).toBeNull();
    const builtIn = { ...builtInModel(kBase), tags: ['ai_1'], unit: 'kW' };
    expect(saveModel([], null, builtIn)).toEqual([builtIn]);
    expect(saveModel([], null, { ...builtInModel(kBase), unit: 'kW' })).toBeNull();
  });
});

describe('models', () => {
  it('new, built-in and loaded models carry the defaults; paths follow the base folder separator', () => {
    expect(newModel(2, 1700000000000, kBase)).toEqual({
      id: 'coll_1700000000000',
      name: '새 수집 모델 3',
      method: 'INTERVAL',
      interval: '15분',
      tags: [],
      unit: '',
      savePath: `${kBase}\\새 수집 모델 3`,
      saveMethod: '오래된 파일 삭제',
      retentionDays: 30,
      retentionMB: 1000,
    });
    // This platform's separators, also without the shell's folder (a browser).
    expect([builtInModel(baseFolder(null)).id, builtInModel(baseFolder(null)).savePath]).toEqual(['demo_hist', 'Documents/Tavrix/history/기본 수집 모델']);
    expect(baseFolder('/home/kim/Documents/Tavrix')).toBe('/home/kim/Documents/Tavrix/history');
    expect([loadedModel('D:\\data\\Boiler\\', 5, kBase).name, loadedModel('D:\\data\\Boiler\\', 5, kBase).savePath]).toEqual(['Boiler', 'D:\\data\\Boiler\\']);
    expect(loadedModel('\\', 5, kBase).name).toBe('불러온 수집 모델');
  });

  it.each([
    ['새 수집 모델 2', 'Supply air', `${kBase}\\Supply air`],
    ['기본 수집 모델', 'Supply air', `${kBase}\\Supply air`],
    ['Boiler', 'Boiler', `${kBase}\\새 수집 모델 1`],
  ])('a tag chosen for %j leaves the name %j', (name, wantName, wantPath) => {
    const form = { ...newModel(0, 1, kBase), name };
    const next = withTag(form, 'ai_1', 'Supply air', kBase);
    expect([next.tags, next.name, next.savePath]).toEqual([['ai_1'], wantName, wantPath]);
  });

  it('renaming moves the save path along', () => {
    expect(withName(complete, 'Chiller', kBase).savePath).toBe(`${kBase}\\Chiller`);
  });

  it('selects by id, by name without an id, else the first; an empty list gives the built-in model', () => {
    const list: CollectionModel[] = [{ id: 'a', name: 'A' }, { name: 'Nameless' }];
    expect(selectModel(list, 'Nameless', kBase).model).toBe(list[1]);
    expect(selectModel(list, 'gone', kBase).key).toBe('a');
    expect(selectModel([], null, kBase)).toEqual({ key: null, model: builtInModel(kBase) });
  });

  it('writes a form back into its own entry only, keeping keys it does not know', () => {
    const list: CollectionModel[] = [{ id: 'a', name: 'A', extra: 1 }, { id: 'b', name: 'B' }];
    expect(writeBack(list, 'a', { ...list[0]!, name: 'A2' })).toEqual([{ id: 'a', name: 'A2', extra: 1 }, { id: 'b', name: 'B' }]);
    expect(writeBack(list, null, { name: 'X' })).toEqual(list);
    expect(deleteModel(list, 'a')).toEqual([{ id: 'b', name: 'B' }]);
  });

  it('moves old log folders to the history folder, without case', () => {
    const list: CollectionModel[] = [
      { id: 'a', savePath: 'C:\\Users\\kim\\AppData\\Roaming\\Tavrix\\logs\\Boiler' },
      { id: 'b', savePath: 'C:\\Users\\kim\\documents\\tavrix\\LOGS\\Pump' },
      { id: 'c', savePath: `${kBase}\\Fan` },
      { id: 'd', savePath: '/home/kim/Documents/Tavrix/logs/Valve' },
    ];
    const { list: moved, changed } = migratePaths(list);
    expect(changed).toBe(true);
    expect(moved.map((m) => m.savePath)).toEqual([
      'C:\\Users\\kim\\Documents\\Tavrix\\history\\Boiler',
      'C:\\Users\\kim\\Documents\\Tavrix\\history\\Pump',
      `${kBase}\\Fan`,
      '/home/kim/Documents/Tavrix/history/Valve',
    ]);
    expect(moved[2]).toBe(list[2]);
    expect(migratePaths([list[2]!]).changed).toBe(false);
  });

  it('names a tag by the polled list, else by its id', () => {
    const tags = { AI: { ai_1: { id: 'ai_1', name: 'Supply air' } }, VA: { v: { name: 'Member' } } };
    expect([tagNameOf(tags, 'ai_1'), tagNameOf(tags, 'v'), tagNameOf(tags, 'gone')]).toEqual(['Supply air', 'Member', 'gone']);
  });
});
