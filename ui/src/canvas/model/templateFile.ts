// Page template files (".sgx"): what a page exports and what an imported file gives.
import { componentsOf, settingsOf, type PageRecord } from './records';

export const kTemplateExtension = 'sgx';

export function templateText(page: PageRecord): string {
  return JSON.stringify(
    { version: '1.0', type: 'scada_template', name: page.name, components: componentsOf(page), canvasSettings: settingsOf(page) },
    null,
    2,
  );
}

// The page name with the characters a file name cannot hold replaced by "_".
export function templateFileName(name: string): string {
  return `${name.replace(/[\\/:*?"<>|]/g, '_')}.${kTemplateExtension}`;
}

// The file name without its ".sgx" ending (the folder part dropped).
export function templateNameFromPath(path: string): string {
  const file = path.split(/[\\/]/).pop() ?? path;
  return file.replace(/\.sgx$/i, '');
}

// Carries the dictionary key of its text.
export class TemplateError extends Error {}
export const kInvalidTemplateKey = 'pages.invalidTemplate';

// A bare array is the component list; an object must carry an array "components" and may name
// the page. JSON errors pass through with their own message.
export function parseTemplate(text: string, fileName: string): { name: string; components: unknown[] } {
  const value = JSON.parse(text) as unknown;
  if (Array.isArray(value)) return { name: fileName, components: value };
  if (!value || typeof value !== 'object' || !Array.isArray((value as Record<string, unknown>).components)) {
    throw new TemplateError(kInvalidTemplateKey);
  }
  const record = value as Record<string, unknown>;
  const name = typeof record.name === 'string' && record.name.trim() !== '' ? record.name : fileName;
  return { name, components: record.components as unknown[] };
}
