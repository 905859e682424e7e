// The records the page creation dialogs read and hand on. Components stay plain JSON: the dialogs
// copy them and change only the fields their rules name.

export type PageComponent = Record<string, unknown>;

// What the page list's create operation takes for one page of a batch.
export interface PageDescription {
  name: string;
  icon?: string;
  parentId?: string | null;
  components?: PageComponent[];
  isFolder?: boolean;
  basePrefix?: string;
  prefixOptions?: string;
  fixedPrefix?: string;
}

// The rest of a single-page create call; a batch carries them in each description.
export type CreatePageOptions = Omit<PageDescription, 'name'>;

export type CreatePages = (input: string | PageDescription[], options?: CreatePageOptions) => void;
export type ImportTemplate = (text: string, nameWithoutSgx: string) => void;

// The prefix settings a template file may carry.
export interface TemplateCanvasSettings {
  basePrefix?: string;
  prefixOptions?: string;
  fixedPrefix?: string;
  [key: string]: unknown;
}

// One element of the shipped template list: the file's own object with "filename" and, inside a
// sub-folder, "folderCategory".
export interface TemplateObject {
  filename?: string;
  folderCategory?: string;
  name?: string;
  components?: unknown;
  canvasSettings?: unknown;
  [key: string]: unknown;
}

// One card of the creation dialog. Built-in cards name a dictionary key, dynamic ones a label.
export interface PageTemplateEntry {
  id: string;
  category: string;
  labelKey: string;
  isDynamic: boolean;
  icon: string;
  components: PageComponent[];
  canvasSettings?: TemplateCanvasSettings;
}

// A card with its label resolved for the current language.
export interface TemplateCard extends PageTemplateEntry {
  label: string;
}

// An existing page, as far as naming and the parent choice need it.
export interface ExistingPage {
  id: string;
  name: string;
  isFolder?: boolean;
}
