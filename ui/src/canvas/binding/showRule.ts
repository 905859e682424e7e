// When the title bar offers the binding wizard for the active page.
import { settingsOf, type PageRecord } from '../model/records';

const filled = (value: unknown) => typeof value === 'string' && value !== '';

// A page takes part in binding when it shows a template, is one, shares a folder with other
// pages, or already has prefixes; folders never do.
export function takesPartInBinding(pages: readonly PageRecord[], page: PageRecord | undefined): boolean {
  if (!page || page.isFolder) return false;
  const s = settingsOf(page);
  if (filled(s.sourcePageId)) return true;
  if (pages.some((other) => other.id !== page.id && settingsOf(other).sourcePageId === page.id)) return true;
  const parent = page.parentId;
  if (filled(parent) && pages.filter((other) => other.parentId === parent && !other.isFolder).length > 1) return true;
  return filled(s.basePrefix) || filled(s.fixedPrefix) || filled(s.prefixOptions);
}
