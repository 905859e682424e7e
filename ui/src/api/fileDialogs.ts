// The shell's general file dialogs: a save dialog that writes a text, a multi-file open dialog.
import { invoke } from '../platform/invoke';

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface SaveFileOptions {
  title?: string;
  defaultPath?: string;
  filters?: FileFilter[];
  content?: string;
}

export interface OpenFileResult {
  canceled: boolean;
  filePath?: string;
  content?: string;
}

export interface OpenFilesResult {
  canceled: boolean;
  files?: Array<{ filePath: string; content: string }>;
}

export const saveTextFile = (options: SaveFileOptions) => invoke<OpenFileResult>('save-file', options);
export const openTextFiles = (options: { title?: string; filters?: FileFilter[] }) => invoke<OpenFilesResult>('open-files-multiple', options);
// The save dialog writing bytes (workbooks, exported pages).
export const saveBinaryFile = (options: SaveFileOptions, bytes: Uint8Array) => invoke<OpenFileResult>('save-binary-file', options, Array.from(bytes));
