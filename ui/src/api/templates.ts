// The shipped page templates and the multi-file open dialog. The window asks the shell for both; a
// browser reads the templates the web server serves under templates/ (index.json names them) and
// has no open dialog, so that call rejects.
import { isDesktop } from '../platform/desktop';
import { invoke } from '../platform/invoke';

export interface FileContent {
  filePath: string;
  content: string;
}

export interface OpenFilesResult {
  canceled: boolean;
  files?: FileContent[];
}

export interface OpenFilesOptions {
  title?: string;
  filters?: Array<{ name: string; extensions: string[] }>;
}

export const kTemplateFolder = 'templates/';
export const kTemplateIndex = 'index.json';

type Fetch = (url: string) => Promise<{ ok: boolean; text: () => Promise<string> }>;

// One served template file as the shell's list gives it: its object with "filename" and, inside a
// sub-folder, "folderCategory"; null for a file that is missing or not a JSON object.
export function templateFromText(relative: string, text: string): Record<string, unknown> | null {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) return null;
  const parts = relative.split('/');
  const filename = parts.pop() ?? relative;
  const folder = parts.join('/');
  return { ...(parsed as Record<string, unknown>), filename, ...(folder ? { folderCategory: folder } : {}) };
}

// The served templates, in the index's order; files that do not read are left out.
export async function servedTemplates(base: string, get: Fetch = (url) => fetch(url)): Promise<unknown[]> {
  const index = await get(new URL(kTemplateFolder + kTemplateIndex, base).href);
  if (!index.ok) throw new Error('no template index');
  const names: unknown = JSON.parse(await index.text());
  if (!Array.isArray(names)) return [];
  const files = names.filter((n): n is string => typeof n === 'string');
  const read = await Promise.all(
    files.map(async (relative) => {
      const url = new URL(kTemplateFolder + relative.split('/').map(encodeURIComponent).join('/'), base).href;
      const reply = await get(url).catch(() => null);
      return reply?.ok ? templateFromText(relative, await reply.text()) : null;
    }),
  );
  return read.filter((t) => t !== null);
}

// The template objects as the files hold them, each with "filename" (and "folderCategory").
export async function getTemplates(): Promise<unknown[]> {
  if (!isDesktop) return servedTemplates(document.baseURI);
  const reply = await invoke<unknown>('get-templates');
  return Array.isArray(reply) ? reply : [];
}

export const openFilesMultiple = (options: OpenFilesOptions) => invoke<OpenFilesResult>('open-files-multiple', options);
