// The shipped page templates and the multi-file open dialog, both shell commands: a browser has
// neither, and its calls reject.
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

// The template objects as the files hold them, each with "filename" (and "folderCategory").
export async function getTemplates(): Promise<unknown[]> {
  const reply = await invoke<unknown>('get-templates');
  return Array.isArray(reply) ? reply : [];
}

export const openFilesMultiple = (options: OpenFilesOptions) => invoke<OpenFilesResult>('open-files-multiple', options);
