// The learning sample of dynamic binding: eight tags of a base and three air handlers, and a
// folder with a template, a page fixed to one device and a page that offers all three.
import type { PageRecord } from '../model/records';

export type SampleTag = {
  key: string;
  name: string;
  type: string;
  value: string;
};

type Text = (key: string) => string;

const kSampleTagRows: ReadonlyArray<[key: string, type: string, value: string]> = [
  ['AHU_BASE.OA_Temp', 'AI', '20.0'],
  ['AHU_BASE.Fan_Status', 'DI', '0'],
  ['AHU_1F.OA_Temp', 'AI', '21.5'],
  ['AHU_1F.Fan_Status', 'DI', '1'],
  ['AHU_2F.OA_Temp', 'AI', '23.0'],
  ['AHU_2F.Fan_Status', 'DI', '0'],
  ['AHU_3F.OA_Temp', 'AI', '25.1'],
  ['AHU_3F.Fan_Status', 'DI', '1'],
];

export const kSampleTagCount = kSampleTagRows.length;

export function sampleTags(t: Text): SampleTag[] {
  return kSampleTagRows.map(([key, type, value]) => ({ key, name: t(`binding.sampleTag.${key}`), type, value }));
}

// The bulk upsert replaces every column of a row it names, so a tag the project already has
// (with its address, scale, unit) is left out.
export function missingSampleTags(t: Text, existing: ReadonlySet<string>): SampleTag[] {
  return sampleTags(t).filter((tag) => !existing.has(tag.key));
}

export interface SampleIds {
  folder: string;
  template: string;
  fixed: string;
  multi: string;
}

export function sampleIds(now: number): SampleIds {
  return {
    folder: `page_sample_folder_${now}`,
    template: `page_sample_tmpl_${now}`,
    fixed: `page_sample_fixed_${now}`,
    multi: `page_sample_multi_${now}`,
  };
}

const kLabelStyle = { fontSize: 14, textColor: '#94a3b8' };

function templateComponents(now: number, t: Text): unknown[] {
  const id = (suffix: string) => `comp_${now}_${suffix}`;
  return [
    { id: id('1'), type: 'Title', x: 50, y: 50, width: 300, height: 40, text: t('binding.sample.title'), style: { textColor: '#38bdf8' } },
    { id: id('2_lbl'), type: 'Text', x: 50, y: 110, width: 80, height: 30, text: t('binding.sample.oaLabel'), style: { ...kLabelStyle } },
    { id: id('2_val'), type: 'ValueBox', x: 150, y: 105, width: 100, height: 30, tags: { val: 'AHU_BASE.OA_Temp' }, style: { unit: '°C' } },
    { id: id('3_lbl'), type: 'Text', x: 50, y: 160, width: 80, height: 30, text: t('binding.sample.fanLabel'), style: { ...kLabelStyle } },
    // No status tag: the switch shows the value it writes.
    { id: id('3_val'), type: 'ToggleSwitch', x: 150, y: 155, width: 60, height: 26, tags: { action: 'AHU_BASE.Fan_Status', val: 'AHU_BASE.Fan_Status', sts: '' } },
    { id: id('4'), type: 'RoundRect', x: 40, y: 210, width: 320, height: 120, fill: 'rgba(255, 255, 255, 0.05)', color: '#475569', strokeWidth: 1.5 },
    { id: id('5'), type: 'Text', x: 55, y: 225, width: 290, height: 90, text: t('binding.sample.guide'), style: { fontSize: 12, textColor: '#94a3b8' } },
  ];
}

function samplePage(id: string, name: string, icon: string, parentId: string | null, settings: Record<string, string>, components: unknown[] = [], isFolder = false): PageRecord {
  return {
    id,
    name,
    icon,
    parentId,
    isFolder,
    components,
    canvasSettings: { basePrefix: '', prefixOptions: '', fixedPrefix: '', ...settings },
  };
}

export function samplePages(now: number, t: Text): PageRecord[] {
  const ids = sampleIds(now);
  return [
    samplePage(ids.folder, t('binding.sample.folder'), 'Folder', null, {}, [], true),
    samplePage(ids.template, t('binding.sample.template'), 'LayoutTemplate', ids.folder, { basePrefix: 'AHU_BASE' }, templateComponents(now, t)),
    samplePage(ids.fixed, t('binding.sample.fixed'), 'Layout', ids.folder, { sourcePageId: ids.template, basePrefix: 'AHU_BASE', fixedPrefix: 'AHU_1F' }),
    samplePage(ids.multi, t('binding.sample.multi'), 'Activity', ids.folder, { sourcePageId: ids.template, basePrefix: 'AHU_BASE', prefixOptions: 'AHU_1F, AHU_2F, AHU_3F' }),
  ];
}

export interface SampleDeps {
  // The ids the back end holds now (read afresh, so a tag made a moment ago is not overwritten).
  existingTagIds: () => Promise<ReadonlySet<string>>;
  upsert: (tags: SampleTag[]) => Promise<{ status?: unknown; message?: unknown } | null | undefined>;
  poll: () => Promise<void>;
  now: () => number;
}

export class SampleError extends Error {}

// The tags first: a refused upsert ends it before any page is made.
export async function buildSample(deps: SampleDeps, t: Text): Promise<{ pages: PageRecord[]; templateId: string; posted: SampleTag[] }> {
  const posted = missingSampleTags(t, await deps.existingTagIds());
  if (posted.length > 0) {
    const reply = await deps.upsert(posted);
    if (!reply || reply.status !== 'success') {
      throw new SampleError(typeof reply?.message === 'string' ? reply.message : String(reply?.status ?? 'no reply'));
    }
  }
  await deps.poll();
  const now = deps.now();
  return { pages: samplePages(now, t), templateId: sampleIds(now).template, posted };
}
