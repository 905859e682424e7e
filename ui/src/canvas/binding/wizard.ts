// The dynamic binding wizard as a state and its moves: which step shows, what each card and
// choice does, what the forward button demands, and what a save writes into the page.
import { produce } from '../model/draft';
import { settingsOf, type CanvasSettings, type PageRecord } from '../model/records';
import { prefixOptionList } from '../runtime/tagPrefix';

export type BindingMode = 'fixed' | 'multi';
export type WizardStep = 1 | 2 | 3;

export interface WizardState {
  step: WizardStep;
  mode: BindingMode;
  basePrefix: string;
  prefixOptions: string;
  fixedPrefix: string;
  sourcePageId: string;
}

// Stands for "dynamic, template not chosen yet" when the project has no other page to offer.
export const kPlaceholderSource = '__binding_template_pending__';

// Alerts of the forward and save buttons, as dictionary keys.
export const kAlert = {
  noSource: 'binding.alertNoSource',
  noBase: 'binding.alertNoBase',
  noTarget: 'binding.alertNoTarget',
  noOptions: 'binding.alertNoOptions',
} as const;
export type WizardAlert = (typeof kAlert)[keyof typeof kAlert];

const text = (value: unknown) => (typeof value === 'string' ? value : '');

export function openWizard(page: PageRecord | undefined): WizardState {
  const s = settingsOf(page);
  const basePrefix = text(s.basePrefix);
  const prefixOptions = text(s.prefixOptions);
  const fixedPrefix = text(s.fixedPrefix);
  const sourcePageId = text(s.sourcePageId);
  return {
    step: sourcePageId !== '' ? 2 : 1,
    mode: prefixOptions !== '' && fixedPrefix === '' ? 'multi' : 'fixed',
    basePrefix,
    prefixOptions,
    fixedPrefix,
    sourcePageId,
  };
}

export function templateCandidates(pages: readonly PageRecord[], pageId: string): PageRecord[] {
  return pages.filter((page) => page.id !== pageId && !page.isFolder);
}

export function hasSource(s: WizardState): boolean {
  return s.sourcePageId !== '';
}

// A source the forward button accepts: one of the offered pages, not the placeholder.
export function hasRealSource(s: WizardState, candidates: readonly PageRecord[]): boolean {
  return s.sourcePageId !== kPlaceholderSource && candidates.some((page) => page.id === s.sourcePageId);
}

// A template proposes its own device as the base: its fixed prefix, else its base prefix.
function proposedBase(s: WizardState, template: PageRecord): WizardState {
  const settings = settingsOf(template);
  const base = text(settings.fixedPrefix) || text(settings.basePrefix);
  return base !== '' ? { ...s, basePrefix: base } : s;
}

export function chooseIndependent(s: WizardState): WizardState {
  return { ...s, sourcePageId: '', basePrefix: '', prefixOptions: '', fixedPrefix: '' };
}

export function chooseDynamic(s: WizardState, candidates: readonly PageRecord[]): WizardState {
  if (hasSource(s)) return s;
  const first = candidates[0];
  if (!first) return { ...s, sourcePageId: kPlaceholderSource };
  return proposedBase({ ...s, sourcePageId: first.id }, first);
}

export function chooseSource(s: WizardState, candidates: readonly PageRecord[], id: string): WizardState {
  const template = candidates.find((page) => page.id === id);
  return template ? proposedBase({ ...s, sourcePageId: id }, template) : s;
}

export type ForwardResult = { kind: 'step'; state: WizardState } | { kind: 'save'; state: WizardState } | { kind: 'alert'; alert: WizardAlert };

// The forward button of each step: step 1 without a source saves an independent page.
export function forward(s: WizardState, candidates: readonly PageRecord[]): ForwardResult {
  if (s.step === 1) {
    if (!hasSource(s)) return { kind: 'save', state: s };
    if (!hasRealSource(s, candidates)) return { kind: 'alert', alert: kAlert.noSource };
    return { kind: 'step', state: { ...s, step: 2 } };
  }
  if (s.step === 2) {
    if (!hasRealSource(s, candidates)) return { kind: 'alert', alert: kAlert.noSource };
    if (s.basePrefix.trim() === '') return { kind: 'alert', alert: kAlert.noBase };
    return { kind: 'step', state: { ...s, step: 3 } };
  }
  if (s.mode === 'fixed' && s.fixedPrefix.trim() === '') return { kind: 'alert', alert: kAlert.noTarget };
  if (s.mode === 'multi' && prefixOptionList({ prefixOptions: s.prefixOptions }).length === 0) return { kind: 'alert', alert: kAlert.noOptions };
  return { kind: 'save', state: s };
}

export function back(s: WizardState): WizardState {
  return s.step > 1 ? { ...s, step: (s.step - 1) as WizardStep } : s;
}

// A ticked box adds its prefix at the end, an unticked one removes it; the list is rewritten.
export function toggleOption(options: string, prefix: string, checked: boolean): string {
  const list = prefixOptionList({ prefixOptions: options });
  const next = checked ? (list.includes(prefix) ? list : [...list, prefix]) : list.filter((item) => item !== prefix);
  return next.join(', ');
}

export function optionChecked(options: string, prefix: string): boolean {
  return prefixOptionList({ prefixOptions: options }).includes(prefix);
}

// The saved settings: other fields kept, texts trimmed, the other mode's field cleared.
export function bindingSettings(settings: CanvasSettings, s: WizardState): CanvasSettings {
  return {
    ...settings,
    basePrefix: s.basePrefix.trim(),
    fixedPrefix: s.mode === 'fixed' ? s.fixedPrefix.trim() : '',
    prefixOptions: s.mode === 'multi' ? s.prefixOptions.trim() : '',
    sourcePageId: s.sourcePageId === kPlaceholderSource ? '' : s.sourcePageId,
  };
}

export function saveBinding(pages: readonly PageRecord[], pageId: string, s: WizardState): PageRecord[] {
  return produce(pages as PageRecord[], (draft) => {
    const page = draft.find((p) => p.id === pageId);
    if (page) page.canvasSettings = bindingSettings(settingsOf(page), s);
  });
}

// The live preview of the fixed mode, with stand-ins for what is not typed yet.
export function previewParts(s: WizardState, stand: { base: string; target: string }): { base: string; target: string } {
  return { base: s.basePrefix || stand.base, target: s.fixedPrefix || stand.target };
}
