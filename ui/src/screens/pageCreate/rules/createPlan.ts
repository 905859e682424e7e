// What one press of "create" hands to the page list, decided from the dialog's state. The plug-in
// address is asked by the caller; everything else is decided here.
import { kFolderIcon, pageIconOrDefault } from './pageIcons';
import { kPluginEntryId } from './templateEntries';
import type { CreatePageOptions, ExistingPage, PageComponent, PageDescription, TemplateCard } from './types';

export type BindingMode = 'fixed' | 'multi';

// The prefix fields of the dialog.
export interface PrefixState {
  basePrefix: string;
  // From the chosen template; empty when it names none.
  prefixList: string[];
  templateOptions: string;
  chosenPrefix: string;
  typedOptions: string;
  mode: BindingMode;
  // The chosen template names a base prefix or a list, so the binding box is offered.
  offered: boolean;
}

export const kNoPrefixes: PrefixState = {
  basePrefix: '',
  prefixList: [],
  templateOptions: '',
  chosenPrefix: '',
  typedOptions: '',
  mode: 'fixed',
  offered: false,
};

export function splitPrefixes(options: string): string[] {
  return options
    .split(',')
    .map((part) => part.trim())
    .filter((part) => part !== '');
}

// Choosing a card (in single mode) fills the name, the icon and the prefix fields from it.
export function choiceFromCard(card: TemplateCard): { name: string; icon: string; prefixes: PrefixState } {
  const basePrefix = typeof card.canvasSettings?.basePrefix === 'string' ? card.canvasSettings.basePrefix : '';
  const templateOptions = typeof card.canvasSettings?.prefixOptions === 'string' ? card.canvasSettings.prefixOptions : '';
  const prefixList = basePrefix !== '' ? splitPrefixes(templateOptions) : [];
  const prefixes: PrefixState = {
    ...kNoPrefixes,
    basePrefix,
    prefixList,
    templateOptions,
    chosenPrefix: prefixList[0] ?? '',
    offered: basePrefix !== '' || prefixList.length > 0,
  };
  const name = prefixList.length > 0 ? `${card.label} (${prefixList[0]})` : card.label;
  return { name, icon: pageIconOrDefault(card.icon), prefixes };
}

export function prefixFields(prefixes: PrefixState): Pick<PageDescription, 'basePrefix' | 'prefixOptions' | 'fixedPrefix'> {
  if (prefixes.prefixList.length > 0) {
    return prefixes.mode === 'multi'
      ? { basePrefix: prefixes.basePrefix, prefixOptions: prefixes.templateOptions, fixedPrefix: '' }
      : { basePrefix: prefixes.basePrefix, prefixOptions: '', fixedPrefix: prefixes.chosenPrefix };
  }
  return { basePrefix: prefixes.basePrefix, prefixOptions: prefixes.typedOptions, fixedPrefix: '' };
}

export function nameTaken(pages: readonly ExistingPage[], name: string): boolean {
  return pages.some((page) => page.name === name);
}

// A deep copy, so the new page never shares objects with the template list.
export function copyComponents(components: readonly PageComponent[]): PageComponent[] {
  return structuredClone(components as PageComponent[]);
}

export type Refusal = 'blankFolder' | 'blankName' | 'nameTaken';
export type Plan<T> = { ok: true; value: T } | { ok: false; refusal: Refusal };

export function planFolder(pages: readonly ExistingPage[], typed: string): Plan<{ name: string; options: CreatePageOptions }> {
  const name = typed.trim();
  if (name === '') return { ok: false, refusal: 'blankFolder' };
  if (nameTaken(pages, name)) return { ok: false, refusal: 'nameTaken' };
  return {
    ok: true,
    value: { name, options: { components: [], icon: kFolderIcon, parentId: null, basePrefix: '', prefixOptions: '', fixedPrefix: '', isFolder: true } },
  };
}

export interface SinglePlan {
  name: string;
  options: CreatePageOptions;
  // The plug-in card needs its address before the page is made.
  needsUrl: boolean;
}

export function planSingle(
  pages: readonly ExistingPage[],
  typed: string,
  card: TemplateCard,
  icon: string,
  parentId: string | null,
  prefixes: PrefixState,
): Plan<SinglePlan> {
  const name = typed.trim();
  if (name === '') return { ok: false, refusal: 'blankName' };
  if (nameTaken(pages, name)) return { ok: false, refusal: 'nameTaken' };
  return {
    ok: true,
    value: {
      name,
      needsUrl: card.id === kPluginEntryId,
      options: { components: copyComponents(card.components), icon: pageIconOrDefault(icon), parentId, isFolder: false, ...prefixFields(prefixes) },
    },
  };
}

// label, else label (1), label (2) ... against the existing names and those already given.
export function uniqueName(label: string, taken: ReadonlySet<string>): string {
  if (!taken.has(label)) return label;
  for (let n = 1; ; n += 1) {
    const candidate = `${label} (${n})`;
    if (!taken.has(candidate)) return candidate;
  }
}

export interface BatchItem {
  card: TemplateCard;
  page: PageDescription;
}

// One description per chosen card, in selection order, every one under the chosen parent.
export function planMultiple(pages: readonly ExistingPage[], cards: readonly TemplateCard[], parentId: string | null): BatchItem[] {
  const taken = new Set(pages.map((page) => page.name));
  return cards.map((card) => {
    const name = uniqueName(card.label, taken);
    taken.add(name);
    return { card, page: { name, components: copyComponents(card.components), icon: pageIconOrDefault(card.icon), parentId } };
  });
}

// The address goes into the first component of a plug-in page.
export function withUrl(components: PageComponent[], url: string): PageComponent[] {
  if (components.length === 0) return components;
  return [{ ...components[0], url }, ...components.slice(1)];
}

export function isPluginCard(card: TemplateCard): boolean {
  return card.id === kPluginEntryId;
}
