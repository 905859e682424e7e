import { describe, expect, it } from 'vitest';

import { detectedPrefixes, prefixOf, tagIds } from '../../../../src/canvas/binding/prefixes';
import { buildSample, missingSampleTags, sampleIds, samplePages, sampleTags, type SampleDeps } from '../../../../src/canvas/binding/sample';
import { takesPartInBinding } from '../../../../src/canvas/binding/showRule';
import {
  back,
  bindingSettings,
  chooseDynamic,
  chooseIndependent,
  chooseSource,
  forward,
  kAlert,
  kPlaceholderSource,
  openWizard,
  saveBinding,
  templateCandidates,
  toggleOption,
  type WizardState,
} from '../../../../src/canvas/binding/wizard';
import { shownComponents, writeComponents, type PageRecord } from '../../../../src/canvas/model';
import { koBinding } from '../../../../src/i18n/ko/binding';

const t = (key: string) => koBinding[key] ?? key;
const page = (id: string, extra: Partial<PageRecord> = {}): PageRecord => ({ id, name: id, components: [], ...extra });
const settings = (canvasSettings: Record<string, unknown>) => ({ canvasSettings });
const wizard = (extra: Partial<WizardState> = {}): WizardState => ({
  step: 1,
  mode: 'fixed',
  basePrefix: '',
  prefixOptions: '',
  fixedPrefix: '',
  sourcePageId: '',
  ...extra,
});

describe('detected prefixes', () => {
  it.each([
    [['AHU_1F.OA_Temp', 'AHU_2F.OA_Temp', '123_X'], ['AHU_1F', 'AHU_2F']],
    [['AHU_2F.OA_Temp', 'AHU_1F.Fan', 'AHU_1F.OA_Temp'], ['AHU_1F', 'AHU_2F']],
    [['FCU_01_T', 'FCU_02_T'], ['FCU']],
    // 14 characters before "_" count, 15 do not; digits only never do.
    [['ABCDEFGHIJKLMN_T', 'ABCDEFGHIJKLMNO_T', '0042_T'], ['ABCDEFGHIJKLMN']],
    // A dot wins over "_", whatever the length or digits of its part.
    [['12345.X', 'ABCDEFGHIJKLMNOPQR.X'], ['12345', 'ABCDEFGHIJKLMNOPQR']],
    [['pump_run', 'PLAIN', '.hidden', '_lead'], ['pump']],
    [[], []],
  ])('%j -> %j', (ids, want) => expect(detectedPrefixes(ids)).toEqual(want));

  it.each([
    ['A.B.C', 'A'],
    ['A_B_C', 'A'],
    ['NOSEP', undefined],
  ])('prefix of %s is %s', (id, want) => expect(prefixOf(id)).toBe(want));

  it('reads the ids of the nested tag list (id, else key, else the record key)', () => {
    expect(tagIds({ AI: { 'AHU_1F.OA_Temp': { value: 1 }, x: { id: 'AHU_2F.OA_Temp' } }, DI: { y: { key: 'K_1' } } })).toEqual([
      'AHU_1F.OA_Temp',
      'AHU_2F.OA_Temp',
      'K_1',
    ]);
  });
});

describe('wizard start', () => {
  it.each([
    ['no settings', {}, { step: 1, mode: 'fixed', sourcePageId: '' }],
    ['a source', { sourcePageId: 'tmpl', fixedPrefix: 'AHU_1F' }, { step: 2, mode: 'fixed', sourcePageId: 'tmpl' }],
    ['options only', { prefixOptions: 'A, B' }, { step: 1, mode: 'multi' }],
    ['options and fixed', { prefixOptions: 'A, B', fixedPrefix: 'A' }, { step: 1, mode: 'fixed' }],
    ['not texts', { basePrefix: 3, sourcePageId: null }, { step: 1, basePrefix: '', sourcePageId: '' }],
  ])('%s', (_name, canvasSettings, want) => expect(openWizard(page('p', settings(canvasSettings)))).toMatchObject(want));

  it('offers every page but this one and folders', () => {
    const pages = [page('p'), page('f', { isFolder: true }), page('a'), page('b')];
    expect(templateCandidates(pages, 'p').map((c) => c.id)).toEqual(['a', 'b']);
  });
});

describe('wizard moves', () => {
  const tmpl = page('tmpl', settings({ basePrefix: 'AHU_BASE' }));
  const fixedOne = page('one', settings({ basePrefix: 'AHU_BASE', fixedPrefix: 'AHU_1F' }));
  const bare = page('bare');

  it.each([
    ['first candidate, its base prefix', [tmpl, fixedOne], wizard(), { sourcePageId: 'tmpl', basePrefix: 'AHU_BASE' }],
    ['the fixed prefix before the base', [fixedOne, tmpl], wizard(), { sourcePageId: 'one', basePrefix: 'AHU_1F' }],
    ['no prefix keeps the typed one', [bare], wizard({ basePrefix: 'X' }), { sourcePageId: 'bare', basePrefix: 'X' }],
    ['no candidate: the placeholder', [], wizard(), { sourcePageId: kPlaceholderSource }],
    ['a chosen source stays', [tmpl], wizard({ sourcePageId: 'one', basePrefix: 'B' }), { sourcePageId: 'one', basePrefix: 'B' }],
  ])('dynamic card: %s', (_name, candidates, start, want) => expect(chooseDynamic(start, candidates)).toMatchObject(want));

  it('the independent card clears the source and every prefix', () => {
    expect(chooseIndependent(wizard({ sourcePageId: 'a', basePrefix: 'B', fixedPrefix: 'F', prefixOptions: 'O' }))).toEqual(wizard());
  });

  it.each([
    ['a template with a base', 'tmpl', { sourcePageId: 'tmpl', basePrefix: 'AHU_BASE' }],
    ['a page without prefixes', 'bare', { sourcePageId: 'bare', basePrefix: 'KEEP' }],
    ['an unknown id changes nothing', 'gone', { sourcePageId: '', basePrefix: 'KEEP' }],
  ])('source choice: %s', (_name, id, want) => expect(chooseSource(wizard({ basePrefix: 'KEEP' }), [tmpl, bare], id)).toMatchObject(want));

  const candidates = [tmpl];
  it.each([
    ['step 1 without a source saves', wizard(), { kind: 'save' }],
    ['step 1 with the placeholder', wizard({ sourcePageId: kPlaceholderSource }), { kind: 'alert', alert: kAlert.noSource }],
    ['step 1 with a real source', wizard({ sourcePageId: 'tmpl' }), { kind: 'step', state: { step: 2 } }],
    ['step 2 with a vanished source', wizard({ step: 2, sourcePageId: 'gone', basePrefix: 'B' }), { kind: 'alert', alert: kAlert.noSource }],
    ['step 2 without a base', wizard({ step: 2, sourcePageId: 'tmpl', basePrefix: '  ' }), { kind: 'alert', alert: kAlert.noBase }],
    ['step 2 complete', wizard({ step: 2, sourcePageId: 'tmpl', basePrefix: 'B' }), { kind: 'step', state: { step: 3 } }],
    ['step 3 fixed without a target', wizard({ step: 3, sourcePageId: 'tmpl', basePrefix: 'B' }), { kind: 'alert', alert: kAlert.noTarget }],
    ['step 3 fixed', wizard({ step: 3, sourcePageId: 'tmpl', basePrefix: 'B', fixedPrefix: 'T' }), { kind: 'save' }],
    ['step 3 multi without options', wizard({ step: 3, mode: 'multi', fixedPrefix: 'T', prefixOptions: ' , ' }), { kind: 'alert', alert: kAlert.noOptions }],
    ['step 3 multi', wizard({ step: 3, mode: 'multi', prefixOptions: 'A' }), { kind: 'save' }],
  ])('forward: %s', (_name, s, want) => expect(forward(s, candidates)).toMatchObject(want));

  it('the alerts read as written', () => {
    expect(Object.values(kAlert).map(t)).toEqual([
      '원본 템플릿 도면을 선택해 주세요.',
      '템플릿 기준 기기 접두사를 입력해 주세요 (예: AHU_BASE).',
      '연결할 실제 기기 이름을 입력해 주세요 (예: AHU_1F).',
      '선택 가능한 기기 목록을 하나 이상 선택하거나 입력해 주세요.',
    ]);
  });

  it('back walks down to step 1 and no further', () => {
    expect(back(wizard({ step: 3 })).step).toBe(2);
    expect(back(wizard({ step: 2 })).step).toBe(1);
    expect(back(wizard({ step: 1 })).step).toBe(1);
  });

  it.each([
    ['', 'AHU_1F', true, 'AHU_1F'],
    ['AHU_1F', 'AHU_2F', true, 'AHU_1F, AHU_2F'],
    ['AHU_1F,AHU_2F', 'AHU_1F', true, 'AHU_1F, AHU_2F'],
    ['AHU_1F, AHU_2F, AHU_3F', 'AHU_2F', false, 'AHU_1F, AHU_3F'],
    [' X ,, AHU_1F ', 'AHU_1F', false, 'X'],
  ])('options %j with %s ticked=%s -> %j', (options, prefix, checked, want) => expect(toggleOption(options, prefix, checked)).toBe(want));
});

describe('save rule', () => {
  const kept = { backgroundColor: '#000', showGrid: false };
  it.each([
    [
      'fixed: trimmed, options cleared',
      wizard({ mode: 'fixed', sourcePageId: 'tmpl', basePrefix: ' AHU_BASE ', fixedPrefix: ' AHU_1F ', prefixOptions: 'A, B' }),
      { ...kept, basePrefix: 'AHU_BASE', fixedPrefix: 'AHU_1F', prefixOptions: '', sourcePageId: 'tmpl' },
    ],
    [
      'multi: trimmed list, fixed cleared',
      wizard({ mode: 'multi', sourcePageId: 'tmpl', basePrefix: 'AHU_BASE', fixedPrefix: 'AHU_1F', prefixOptions: ' AHU_1F, AHU_2F ' }),
      { ...kept, basePrefix: 'AHU_BASE', fixedPrefix: '', prefixOptions: 'AHU_1F, AHU_2F', sourcePageId: 'tmpl' },
    ],
    [
      'independent page after the card: source and prefixes cleared',
      chooseIndependent(wizard({ sourcePageId: 'tmpl', basePrefix: 'AHU_BASE', fixedPrefix: 'AHU_1F' })),
      { ...kept, basePrefix: '', fixedPrefix: '', prefixOptions: '', sourcePageId: '' },
    ],
    ['the placeholder is never stored', wizard({ sourcePageId: kPlaceholderSource }), { ...kept, basePrefix: '', fixedPrefix: '', prefixOptions: '', sourcePageId: '' }],
  ])('%s', (_name, s, want) => expect(bindingSettings({ ...kept, basePrefix: 'OLD', sourcePageId: 'old' }, s)).toEqual(want));

  it('changes only the page saved and keeps its components', () => {
    const pages = [page('a', { components: [{ id: 'c', type: 'Pump' }], ...settings({ sourcePageId: 'b' }) }), page('b')];
    const next = saveBinding(pages, 'a', chooseIndependent(openWizard(pages[0])));
    expect(next[0]).toEqual({ ...pages[0], canvasSettings: { sourcePageId: '', basePrefix: '', fixedPrefix: '', prefixOptions: '' } });
    expect(next[1]).toBe(pages[1]);
    expect(pages[0]!.canvasSettings).toEqual({ sourcePageId: 'b' });
  });
});

describe('title-bar button', () => {
  const folder = page('f', { isFolder: true });
  it.each([
    ['a lone top-level page', [page('p')], 'p', false],
    ['a folder', [folder, page('a', { parentId: 'f' }), page('b', { parentId: 'f' })], 'f', false],
    ['a page with a source', [page('p', settings({ sourcePageId: 't' })), page('t')], 'p', true],
    ['a page others use as source', [page('p', settings({ sourcePageId: 't' })), page('t')], 't', true],
    ['two pages in one folder', [folder, page('a', { parentId: 'f' }), page('b', { parentId: 'f' })], 'a', true],
    ['a page alone in its folder beside a sub-folder', [folder, page('a', { parentId: 'f' }), page('g', { parentId: 'f', isFolder: true })], 'a', false],
    ['top-level pages are not a folder', [page('p'), page('q')], 'p', false],
    ['a base prefix', [page('p', settings({ basePrefix: 'X' }))], 'p', true],
    ['a fixed prefix', [page('p', settings({ fixedPrefix: 'X' }))], 'p', true],
    ['options', [page('p', settings({ prefixOptions: 'X' }))], 'p', true],
    ['empty texts', [page('p', settings({ basePrefix: '', fixedPrefix: '', prefixOptions: '', sourcePageId: '' }))], 'p', false],
  ])('%s -> %s', (_name, pages, id, want) => expect(takesPartInBinding(pages, pages.find((p) => p.id === id))).toBe(want));
});

describe('sample', () => {
  const kNow = 1_700_000_000_123;

  it('the eight tags as written', () => {
    expect(sampleTags(t)).toEqual([
      { key: 'AHU_BASE.OA_Temp', name: '공조기 기준 외기온도', type: 'AI', value: '20.0' },
      { key: 'AHU_BASE.Fan_Status', name: '공조기 기준 팬상태', type: 'DI', value: '0' },
      { key: 'AHU_1F.OA_Temp', name: '1층 공조기 외기온도', type: 'AI', value: '21.5' },
      { key: 'AHU_1F.Fan_Status', name: '1층 공조기 팬상태', type: 'DI', value: '1' },
      { key: 'AHU_2F.OA_Temp', name: '2층 공조기 외기온도', type: 'AI', value: '23.0' },
      { key: 'AHU_2F.Fan_Status', name: '2층 공조기 팬상태', type: 'DI', value: '0' },
      { key: 'AHU_3F.OA_Temp', name: '3층 공조기 외기온도', type: 'AI', value: '25.1' },
      { key: 'AHU_3F.Fan_Status', name: '3층 공조기 팬상태', type: 'DI', value: '1' },
    ]);
  });

  it.each([
    [[], 8],
    [['AHU_1F.OA_Temp'], 7],
    [['AHU_1F.OA_Temp', 'other'], 7],
    [sampleTags(t).map((tag) => tag.key), 0],
  ])('with %j present, %i are posted', (present, count) => {
    const posted = missingSampleTags(t, new Set(present));
    expect(posted).toHaveLength(count);
    for (const key of present) expect(posted.some((tag) => tag.key === key)).toBe(false);
  });

  it('four pages with ids from the injected time', () => {
    const pages = samplePages(kNow, t);
    expect(pages.map((p) => [p.id, p.name, p.icon, p.parentId ?? null, !!p.isFolder])).toEqual([
      [`page_sample_folder_${kNow}`, '[샘플] 동적 태그 바인딩', 'Folder', null, true],
      [`page_sample_tmpl_${kNow}`, '[샘플] 공조기 템플릿', 'LayoutTemplate', `page_sample_folder_${kNow}`, false],
      [`page_sample_fixed_${kNow}`, '[샘플] 1층 공조기 (고정)', 'Layout', `page_sample_folder_${kNow}`, false],
      [`page_sample_multi_${kNow}`, '[샘플] 공조기 전체 (드롭다운)', 'Activity', `page_sample_folder_${kNow}`, false],
    ]);
    expect(pages.map((p) => p.canvasSettings)).toEqual([
      { basePrefix: '', prefixOptions: '', fixedPrefix: '' },
      { basePrefix: 'AHU_BASE', prefixOptions: '', fixedPrefix: '' },
      { basePrefix: 'AHU_BASE', prefixOptions: '', fixedPrefix: 'AHU_1F', sourcePageId: `page_sample_tmpl_${kNow}` },
      { basePrefix: 'AHU_BASE', prefixOptions: 'AHU_1F, AHU_2F, AHU_3F', fixedPrefix: '', sourcePageId: `page_sample_tmpl_${kNow}` },
    ]);
    expect([pages[0]!.components, pages[2]!.components, pages[3]!.components]).toEqual([[], [], []]);
  });

  it('the template components', () => {
    const components = samplePages(kNow, t)[1]!.components as Array<Record<string, unknown>>;
    const c = (suffix: string) => components.find((x) => x.id === `comp_${kNow}_${suffix}`)!;
    expect(components.map((x) => [String(x.id).slice(`comp_${kNow}`.length), x.type, x.x, x.y, x.width, x.height])).toEqual([
      ['_1', 'Title', 50, 50, 300, 40],
      ['_2_lbl', 'Text', 50, 110, 80, 30],
      ['_2_val', 'ValueBox', 150, 105, 100, 30],
      ['_3_lbl', 'Text', 50, 160, 80, 30],
      ['_3_val', 'ToggleSwitch', 150, 155, 60, 26],
      ['_4', 'RoundRect', 40, 210, 320, 120],
      ['_5', 'Text', 55, 225, 290, 90],
    ]);
    expect(c('1')).toMatchObject({ text: '공조기 모니터링 템플릿', style: { textColor: '#38bdf8' } });
    expect(c('2_lbl')).toMatchObject({ text: '외기 온도', style: { fontSize: 14, textColor: '#94a3b8' } });
    expect(c('2_val')).toMatchObject({ tags: { val: 'AHU_BASE.OA_Temp' }, style: { unit: '°C' } });
    expect(c('3_lbl')).toMatchObject({ text: '팬 가동 상태', style: { fontSize: 14, textColor: '#94a3b8' } });
    expect(c('3_val')).toMatchObject({ tags: { action: 'AHU_BASE.Fan_Status', val: 'AHU_BASE.Fan_Status', sts: '' } });
    expect(c('4')).toMatchObject({ fill: 'rgba(255, 255, 255, 0.05)', color: '#475569', strokeWidth: 1.5 });
    expect(c('5')).toMatchObject({ style: { fontSize: 12, textColor: '#94a3b8' } });
    expect(String(c('5').text).split('\n')[0]).toBe('💡 [동적 태그 바인딩 안내]');
  });

  it('a component moved on the fixed page moves on the template and the multi page too', () => {
    const pages = samplePages(kNow, t);
    const ids = sampleIds(kNow);
    const drawn = shownComponents(pages, ids.fixed).map((c) => (c as { id: string }).id === `comp_${kNow}_1` ? { ...(c as object), x: 80 } : c);
    const next = writeComponents(pages, ids.fixed, drawn);
    for (const id of [ids.template, ids.fixed, ids.multi]) expect((shownComponents(next, id)[0] as { x: number }).x).toBe(80);
    expect(next.find((p) => p.id === ids.fixed)!.components).toEqual([]);
  });

  const deps = (over: Partial<SampleDeps>, calls: string[]): SampleDeps => ({
    existingTagIds: async () => new Set(['AHU_1F.OA_Temp']),
    upsert: async (tags) => {
      calls.push(`upsert ${tags.map((x) => x.key).join(',')}`);
      return { status: 'success', count: tags.length };
    },
    poll: async () => {
      calls.push('poll');
    },
    now: () => kNow,
    ...over,
  });

  it('posts the missing tags, polls, then builds the pages', async () => {
    const calls: string[] = [];
    const out = await buildSample(deps({}, calls), t);
    expect(calls).toEqual([`upsert ${sampleTags(t).map((x) => x.key).filter((k) => k !== 'AHU_1F.OA_Temp').join(',')}`, 'poll']);
    expect(out.templateId).toBe(sampleIds(kNow).template);
    expect(out.pages.map((p) => p.id)).toEqual(Object.values(sampleIds(kNow)));
  });

  it('with every tag present nothing is posted', async () => {
    const calls: string[] = [];
    await buildSample(deps({ existingTagIds: async () => new Set(sampleTags(t).map((x) => x.key)) }, calls), t);
    expect(calls).toEqual(['poll']);
  });

  it.each([
    ['an error answer', async () => ({ status: 'error', message: 'Expected list of tags' }), 'Expected list of tags'],
    ['no answer', async () => null, 'no reply'],
    ['a failed request', async () => Promise.reject(new Error('Network Error')), 'Network Error'],
  ])('%s is a failure and builds nothing', async (_name, upsert, message) => {
    const calls: string[] = [];
    await expect(buildSample(deps({ upsert }, calls), t)).rejects.toThrow(message);
    expect(calls).toEqual([]);
  });
});
