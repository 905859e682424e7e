// Template files chosen or dropped for import.
import { withoutSgx } from './templateEntries';

export const kSgxFilter = { name: 'SCADA Graphic Template', extensions: ['sgx'] };

export function isSgxName(name: string): boolean {
  return /\.sgx$/i.test(name);
}

// The page name a file gives: its base name without ".sgx".
export function pageNameOfFile(path: string): string {
  const base = path.split(/[\\/]/).pop() ?? path;
  return withoutSgx(base);
}
