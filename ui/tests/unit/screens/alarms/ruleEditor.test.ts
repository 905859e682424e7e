import { describe, expect, it } from 'vitest';

import { newRule, rulesFileText, wholeSeconds, levelOf, severityColour, type AlarmRule } from '../../../../src/screens/alarms/rules/alarmRule';
import { parseCsv } from '../../../../src/kit/csv';
import { importCsv, rulesToCsv } from '../../../../src/screens/alarms/rules/alarmCsv';
import { translate } from '../../../../src/i18n/translate';
import {
  bulkRules,
  chooseTag,
  nameToId,
  openList,
  previewLine,
  refuseApply,
  renameRule,
  saveAll,
  takeList,
} from '../../../../src/screens/alarms/rules/ruleEditor';

const rule = (patch: Partial<AlarmRule>): AlarmRule => ({ ...newRule(1000, 0), message: 'm', ...patch });

describe('rule record', () => {
  it('a new rule has the defaults in field order', () => {
    const r = newRule(1700000000000, 2);
    expect(Object.keys(r)).toEqual(['id', 'name', 'tagName', 'condition', 'threshold', 'severity', 'message', 'enabled', 'sound', 'customSoundName', 'customSoundData', 'soundDuration']);
    expect(r).toMatchObject({ id: 'alarm_1700000000000', name: '새 경보 3', condition: '==', threshold: 1, severity: '위험', enabled: true, sound: 'siren', soundDuration: 3 });
  });

  it.each([
    ['위험', 'Critical', '#ef4444'],
    ['경고', 'High', '#f97316'],
    ['주의', 'Warning', '#eab308'],
    ['해지', 'Warning', '#22c55e'],
    ['다른', 'Warning', '#eab308'],
  ])('severity %s: level %s, colour %s', (severity, level, colour) => {
    expect(levelOf(severity)).toBe(level);
    expect(severityColour(severity)).toBe(colour);
  });

  it.each([
    [3, 3],
    [2.6, 3],
    [0, 0],
    [600, 600],
    [700, 600],
    [-1, 3],
    ['12', 12],
    ['4.4', 4],
    ['abc', 3],
    [null, 3],
    [Number.NaN, 3],
  ])('soundDuration %j is stored as %j', (input, want) => expect(wholeSeconds(input)).toBe(want));

  it('the file is compact, without a byte-order mark, texts never null, duration whole', () => {
    const text = rulesFileText([{ ...rule({ id: 'a', tagName: 'T1' }), soundDuration: 2.5, extra: 7 } as AlarmRule]);
    expect(text.startsWith('[{"id":"a"')).toBe(true);
    expect(text).not.toMatch(/\n|\uFEFF|null/);
    const [back] = JSON.parse(text) as Record<string, unknown>[];
    expect(back).toMatchObject({ soundDuration: 3, enabled: true, threshold: 1, customSoundData: '', extra: 7 });
  });
});

describe('editor steps', () => {
  it('opening drops later duplicates and keeps an existing selection', () => {
    const list = [rule({ id: 'a' }), rule({ id: 'b' }), rule({ id: 'a', name: 'later' })];
    expect(openList(list, 'b')).toMatchObject({ selectedId: 'b' });
    expect(openList(list, 'zz').selectedId).toBe('a');
    expect(openList(list, null).rules.map((r) => r.name)).not.toContain('later');
    expect(openList([], 'a').selectedId).toBeNull();
  });

  // before, incoming, shown rules, working copy -> shown rules, working copy (by id and name)
  const a = rule({ id: 'a' });
  const b = rule({ id: 'b' });
  const c = rule({ id: 'c' });
  const draft = rule({ id: 'd' });
  const typed = { ...draft, name: 'Boiler high', tagName: 'Boiler Temp' };
  it.each([
    ['a rule added here outlives an equal list read again', [], [], [draft], typed, ['d'], 'Boiler high'],
    ['a draft not yet in the shown list stays too', [a], [a], [a], typed, ['a', 'd'], 'Boiler high'],
    ['rules from elsewhere come before the drafts', [a], [a, c], [a, draft], typed, ['a', 'c', 'd'], 'Boiler high'],
    ['a saved draft is shown once, as stored', [], [{ ...typed }], [draft], typed, ['d'], 'Boiler high'],
    ['a rule removed elsewhere goes, and so does its working copy', [a, b], [b], [a, b], a, ['b'], b.name],
    ['a known rule keeps its working copy while it is shown', [a], [{ ...a, name: 'stored' }], [a], a, ['a'], a.name],
  ])('a list from elsewhere: %s', (_case, before, incoming, shown, working, ids, workingName) => {
    const next = takeList(before, incoming, shown, working);
    expect(next.rules.map((r) => r.id)).toEqual(ids);
    expect(next.working?.name).toBe(workingName);
  });

  it.each([
    ['', 'Pump', 'Pump 발생'],
    ['Old 발생', 'Pump', 'Pump 발생'],
    ['Old 경보 발생', 'Pump', 'Pump 발생'],
    ['own text', 'Pump', 'own text'],
    ['Old 발생', '', ''],
  ])('message %j follows the rename to %j: %j', (message, name, want) => expect(renameRule(rule({ name: 'Old', message }), name).message).toBe(want));

  it('choosing a tag names a new rule and fills an empty message', () => {
    expect(chooseTag(rule({ name: '새 경보 1', message: '' }), { id: 'T1', name: 'Boiler' })).toMatchObject({ tagName: 'T1', name: 'Boiler 경보', message: 'Boiler 경보 발생' });
    expect(chooseTag(rule({ name: 'Mine', message: 'x' }), { id: 'T1' })).toMatchObject({ tagName: 'T1', name: 'Mine', message: 'x' });
  });

  const other = rule({ id: 'o', name: 'Other', tagName: 'T1', condition: '>', threshold: 30 });
  it.each([
    [rule({ id: 'w', tagName: ' ' }), 'alarms.refuse.noTag'],
    [rule({ id: 'w', tagName: 'T1', message: '' }), 'alarms.refuse.noMessage'],
    [rule({ id: 'w', tagName: 'T1', condition: '>', threshold: 30 }), 'alarms.refuse.sameCondition'],
    [rule({ id: 'w', tagName: 'T1', condition: '<', threshold: 30 }), null],
    [rule({ id: 'w', tagName: 'T1', condition: '>', threshold: 31 }), null],
    [rule({ id: 'w', tagName: 'T2', condition: '>', threshold: 30 }), null],
  ])('apply %#: %s', (working, want) => expect(refuseApply(working, [other, working])?.key ?? null).toBe(want));

  it('the same-condition refusal names the other rule, or (이름없음)', () => {
    const unnamed = { ...other, name: '' };
    expect(refuseApply(rule({ id: 'w', tagName: 'T1', condition: '>', threshold: 30 }), [unnamed])?.values).toEqual({ name: '(이름없음)' });
  });

  it.each([
    [[rule({ id: 'a', tagName: 'T1', condition: '>', threshold: 30 }), rule({ id: 'b', tagName: 'T1', condition: '>', threshold: 30 })], 'alarms.refuse.duplicate'],
    [[rule({ id: 'a', tagName: 'T1', condition: '>', threshold: 30 }), rule({ id: 'b', tagName: 'T1', condition: '<', threshold: 30 })], null],
    [[rule({ id: 'a', tagName: 'T1' }), rule({ id: 'b', tagName: '', enabled: true })], 'alarms.refuse.ruleBlank'],
    [[rule({ id: 'a', tagName: 'T1' }), rule({ id: 'b', tagName: '', enabled: false })], null],
  ])('save %#: %s', (list, want) => {
    const out = saveAll(list, list[0]!, null);
    expect('refusal' in out ? out.refusal.key : null).toBe(want);
  });

  it.each([
    ['T1', 'T1'],
    ['Boiler Temp', 'T1'],
    ['BoilerTemp', 'T1'],
    ['Boiler  Temp', 'T1'],
    ['Unknown', 'Unknown'],
  ])('name-to-id: %j is stored as %j', (given, want) => {
    const tags = [{ id: 'T1', name: 'Boiler Temp' }, { id: 'T2', name: 'Other' }];
    expect(nameToId(given, tags)).toBe(want);
    const out = saveAll([rule({ id: 'a', tagName: given })], null, tags);
    expect('rules' in out && out.rules[0]!.tagName).toBe(want);
  });

  it('bulk rules: ids, names and messages from the tags', () => {
    const made = bulkRules([{ id: 'T1', name: 'Pump' }, { key: 'K2' }, {}], 5);
    expect(made.map((r) => [r.id, r.name, r.message, r.tagName])).toEqual([
      ['alarm_5_0', 'Pump 경보', 'Pump 경보 발생', 'T1'],
      ['alarm_5_1', 'K2 경보', 'K2 경보 발생', 'K2'],
      ['alarm_5_2', '새 경보 경보', '태그 경보 발생', ''],
    ]);
  });

  it('preview line', () => {
    const ko = (key: string) => translate('ko', key);
    const en = (key: string) => translate('en', key);
    expect(previewLine(rule({ severity: '경고', condition: '>', threshold: 30, message: '' }), null, ko)).toBe('[경고] 태그 > 30 → 경보 발생');
    expect(previewLine(rule({ condition: '==', threshold: 1, message: 'Hot' }), 'Boiler', ko)).toBe('[위험] Boiler == 1 → Hot');
    expect(previewLine(rule({ severity: '경고', condition: '>', threshold: 30, message: '' }), null, en)).toBe('[Warning] Tag > 30 → Alarm raised');
    expect(previewLine(rule({ condition: '==', threshold: 1, message: 'Hot' }), 'Boiler', en)).toBe('[Danger] Boiler == 1 → Hot');
  });
});

describe('CSV', () => {
  const tricky = [
    rule({ id: 'a', name: 'Pump, "main"', message: 'line one\nline two', tagName: 'T,1', threshold: 2.5, soundDuration: 7 }),
    rule({ id: 'b', name: 'plain', message: 'say "hi"', enabled: false, sound: 'beep' }),
  ];

  it('a field a spreadsheet would take for a formula is written safe and read back as it was', () => {
    const risky = [rule({ id: 'c', name: '=HYPERLINK("http://x")', message: '@SUM(A1)', tagName: '+T1', condition: '==', threshold: -5 })];
    const text = rulesToCsv(risky);
    const line = text.split('\n')[1]!;
    expect(line.startsWith(`c,"'=HYPERLINK(""http://x"")",'+T1,'==,-5,`)).toBe(true);
    expect(line).toContain(`"'@SUM(A1)"`);
    const back = importCsv(text, [], 9)!.rules[0]!;
    expect([back.name, back.message, back.tagName, back.condition, back.threshold]).toEqual(['=HYPERLINK("http://x")', '@SUM(A1)', '+T1', '==', -5]);
  });

  it('round trip keeps commas, doubled quotes and line breaks', () => {
    const text = rulesToCsv(tricky);
    expect(text.startsWith('\uFEFFid,name,tagName,condition,threshold,severity,message,enabled,sound,soundDuration\n')).toBe(true);
    const back = importCsv(text, [], 9);
    expect(back).toMatchObject({ added: 2, overwritten: 0 });
    expect(back!.rules.map((r) => [r.id, r.name, r.message, r.tagName, r.threshold, r.enabled, r.sound, r.soundDuration])).toEqual([
      ['a', 'Pump, "main"', 'line one\nline two', 'T,1', 2.5, true, 'siren', 7],
      ['b', 'plain', 'say "hi"', '', 1, false, 'beep', 3],
    ]);
  });

  it('reads CRLF, skips blank and short lines, fills defaults', () => {
    const text = 'id,name,tagName,condition,threshold,severity,message,enabled,sound,soundDuration\r\n\r\n,n,T,,x,,m,true,,\r\nshort,line\r\n';
    const out = importCsv(text, [], 42)!;
    expect(out.rules).toHaveLength(1);
    expect(out.rules[0]).toMatchObject({ id: 'alarm_42_1', condition: '==', threshold: 0, severity: '위험', sound: 'siren', soundDuration: 3, enabled: true });
  });

  it.each([
    ['2.6', 3],
    ['-4', 3],
    ['abc', 3],
    ['900', 600],
    ['0', 0],
  ])('imported soundDuration %s becomes %i', (field, want) => {
    const out = importCsv(`${'h,'.repeat(9)}h\nid1,n,T,>,1,위험,m,true,beep,${field}\n`, [], 1)!;
    expect(out.rules[0]!.soundDuration).toBe(want);
  });

  it('an existing id is overwritten and keeps its uploaded sound when the sound id stays', () => {
    const current = [rule({ id: 'a', sound: 'custom_1', customSoundName: '🎵 x', customSoundData: 'data:audio/wav;base64,AA' })];
    const out = importCsv('h\na,new,T,>,1,위험,m,true,custom_1,3\nb,n,T,<,1,위험,m,true,beep,3\n', current, 1)!;
    expect(out).toMatchObject({ overwritten: 1, added: 1 });
    expect(out.rules[0]).toMatchObject({ name: 'new', customSoundName: '🎵 x', customSoundData: 'data:audio/wav;base64,AA' });
  });

  it('fewer than two records does nothing', () => expect(importCsv('\uFEFFid,name\n\n', [], 1)).toBeNull());

  it('parses quoted separators', () => expect(parseCsv('"a,b","c""d","e\r\nf"\n')).toEqual([['a,b', 'c"d', 'e\r\nf']]));
});
