// Template instances show one drawing for many devices: the base prefix of the template's tag ids
// is shown with the page's selected device prefix.

export interface PrefixSettings {
  basePrefix?: unknown;
  prefixOptions?: unknown;
  fixedPrefix?: unknown;
}

function trimmed(value: unknown): string {
  return typeof value === 'string' ? value.trim() : '';
}

export function prefixOptionList(settings: PrefixSettings | undefined): string[] {
  return trimmed(settings?.prefixOptions)
    .split(',')
    .map((item) => item.trim())
    .filter((item) => item !== '');
}

// On each page change: the fixed prefix, else the first option, else the base prefix, else none.
export function selectPrefix(settings: PrefixSettings | undefined): string {
  return trimmed(settings?.fixedPrefix) || prefixOptionList(settings)[0] || trimmed(settings?.basePrefix);
}

// The device selector is offered only where there is a choice to make.
export function offersPrefixChoice(settings: PrefixSettings | undefined): boolean {
  return trimmed(settings?.basePrefix) !== '' && prefixOptionList(settings).length > 1;
}

// Only a leading base prefix is replaced: replacing it inside the id as well would turn
// AHU.AHU_T into AHU_2F.AHU_2F_T, another device's tag.
export function substituteTagId(tagId: string, basePrefix: string, selected: string): string {
  if (basePrefix === '' || selected === '' || !tagId.startsWith(basePrefix)) return tagId;
  return selected + tagId.slice(basePrefix.length);
}

// A substitution bound to one page's settings and its current choice.
export function prefixSubstitution(settings: PrefixSettings | undefined, selected: string): (tagId: string) => string {
  const base = trimmed(settings?.basePrefix);
  if (base === '' || selected === '') return (tagId) => tagId;
  return (tagId) => substituteTagId(tagId, base, selected);
}

export interface PrefixPage {
  id: string;
  canvasSettings?: PrefixSettings;
}

// Choosing a device on a multi page moves to the page fixed to that device, when there is one.
export function pageFixedTo<P extends PrefixPage>(pages: readonly P[], settings: PrefixSettings | undefined, choice: string): P | undefined {
  const base = trimmed(settings?.basePrefix);
  if (base === '') return undefined;
  return pages.find((page) => trimmed(page.canvasSettings?.basePrefix) === base && trimmed(page.canvasSettings?.fixedPrefix) === choice);
}
