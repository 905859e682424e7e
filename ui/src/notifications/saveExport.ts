// A file the operator exports: in the desktop window through the system's save dialog, in a
// browser as a download; either way a notice says where it went. An export that takes a while
// says that it is working, at once on the caller's button and after a second as a notice.
import { saveBinaryFile, saveTextFile, type FileFilter } from '../api/fileDialogs';
import { fill } from '../i18n/translate';
import { isDesktop } from '../platform/desktop';
import { WindowEvent, dispatchWindowEvent } from '../platform/windowEvents';

export interface ExportFile {
  name: string;
  // Text is written as UTF-8.
  data: string | Uint8Array | Blob;
  type: string;
  // The save dialog's title and file types (desktop window).
  title?: string;
  filters?: FileFilter[];
}

export type ExportOutcome = { saved: 'file'; path: string } | { saved: 'download'; name: string } | { saved: 'cancelled' };

type Texts = (key: string) => string;

export const kProgressAfterMs = 1000;
const kNoticeMs = 6000;

// Hands a file to the browser through a Blob URL (data URLs fail past a few megabytes).
export function browserDownload(name: string, data: string | Uint8Array | Blob, type: string): void {
  const blob = data instanceof Blob ? data : new Blob([data as BlobPart], { type });
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  // The download has taken the URL by the next turn; keeping it a while costs nothing.
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

async function bytesOf(data: Uint8Array | Blob): Promise<Uint8Array> {
  return data instanceof Blob ? new Uint8Array(await data.arrayBuffer()) : data;
}

// A file name without the characters a file system refuses (as a browser names its downloads).
export const safeFileName = (name: string) => name.replace(/[\\/:*?"<>|]/g, '_');

export async function saveFile(file: ExportFile, desktop = isDesktop): Promise<ExportOutcome> {
  const name = safeFileName(file.name);
  if (!desktop) {
    browserDownload(name, file.data, file.type);
    return { saved: 'download', name };
  }
  const options = { ...(file.title ? { title: file.title } : {}), defaultPath: name };
  const reply =
    typeof file.data === 'string'
      ? await saveTextFile({ ...options, ...(file.filters ? { filters: file.filters } : {}), content: file.data })
      : await saveBinaryFile(options, await bytesOf(file.data));
  if (!reply || reply.canceled || !reply.filePath) return { saved: 'cancelled' };
  return { saved: 'file', path: reply.filePath };
}

export function exportNotice(outcome: ExportOutcome, t: Texts): void {
  if (outcome.saved === 'cancelled') return;
  const message = outcome.saved === 'file' ? fill(t('export.savedTo'), { path: outcome.path }) : fill(t('export.downloaded'), { name: outcome.name });
  dispatchWindowEvent(WindowEvent.ShowToast, { type: 'success', message, duration: kNoticeMs });
}

// Saves the file and says where it went; the outcome for callers that say more.
export async function saveExport(file: ExportFile, t: Texts, desktop = isDesktop): Promise<ExportOutcome> {
  const outcome = await saveFile(file, desktop);
  exportNotice(outcome, t);
  return outcome;
}

let serial = 0;

// Runs a job that builds an export; past kProgressAfterMs a notice says it is still working, and
// it goes when the job ends. The job starts in a later task, so a button the caller marked busy
// can be drawn before a long synchronous build holds the page.
export async function withExportProgress<T>(t: Texts, job: () => Promise<T> | T): Promise<T> {
  const key = `export:${++serial}`;
  const timer = setTimeout(
    () => dispatchWindowEvent(WindowEvent.ShowToast, { type: 'info', message: t('export.working'), duration: 0, key }),
    kProgressAfterMs,
  );
  try {
    await new Promise<void>((resolve) => setTimeout(resolve, 0));
    return await job();
  } finally {
    clearTimeout(timer);
    dispatchWindowEvent(WindowEvent.DismissToast, { key });
  }
}
