// Component edits that go through the template writer, so an instance page's edit reaches the
// list it shows.
import { savedLabel } from './numbering';
import { isDrawable, type ComponentRecord, type PageRecord } from './records';
import { shownComponents, writeComponents } from './templateBinding';

// The component settings dialog's save: a unique label, then the record replaced in place.
export function saveComponentSettings(pages: readonly PageRecord[], pageId: string, component: ComponentRecord): PageRecord[] {
  const shown = shownComponents(pages, pageId);
  const saved = { ...component, label: savedLabel(component, shown) };
  const drawn = shown.filter(isDrawable).map((c) => (c.id === component.id ? saved : c));
  return writeComponents(pages, pageId, drawn);
}

export function titleComponent(pages: readonly PageRecord[], pageId: string): ComponentRecord | undefined {
  return shownComponents(pages, pageId).find((c): c is ComponentRecord => isDrawable(c) && c.type === 'PageTitle');
}

// The title edit: the title component's text and the page's name become the text.
export function setPageTitle(pages: readonly PageRecord[], pageId: string, text: string): PageRecord[] | null {
  const trimmed = text.trim();
  const title = titleComponent(pages, pageId);
  if (trimmed === '' || !title) return null;
  const drawn = shownComponents(pages, pageId)
    .filter(isDrawable)
    .map((c) => (c.id === title.id ? { ...c, text: trimmed } : c));
  return writeComponents(pages, pageId, drawn).map((page) => (page.id === pageId ? { ...page, name: trimmed } : page));
}
