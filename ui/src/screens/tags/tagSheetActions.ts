// Import, export and sample forms of the tag manager, with the file roads injected: the
// desktop's save dialog and folder opener, or a browser download.
import type { TagsApi } from '../../api/tags';
import { fillText } from '../../canvas/runtime/controlTexts';
import { browserDownload as downloadFile } from '../../notifications/saveExport';
import { workbookCodec } from './workbookCodec';
import { csvCodec, exportCells, fileNameFor, folderOf, importTags, kSheetName, rowsFromCells, sampleCells, type SampleForm, type SheetCodec } from './rules/tagSheet';

export interface SheetDeps {
  api: TagsApi;
  text: (key: string) => string;
  isDesktop: boolean;
  invoke: (command: string, ...args: unknown[]) => Promise<unknown>;
  toast: (type: 'success' | 'error', message: string, duration?: number) => void;
  showMessage: (message: string) => void;
  download: (fileName: string, bytes: Uint8Array) => void;
  setTimeout: (run: () => void, ms: number) => void;
  random: () => number;
  // The workbook reader and writer (xlsx, xls); CSV files are always read as CSV.
  codec?: SheetCodec;
}

function codecFor(fileName: string, deps: SheetDeps): SheetCodec {
  if (/\.csv$/i.test(fileName)) return csvCodec;
  return deps.codec ?? workbookCodec;
}

// True when tags were stored.
export async function importSheet(file: { name: string; bytes: Uint8Array }, bacnetDeviceId: string | number | null, deps: SheetDeps): Promise<boolean> {
  const { text } = deps;
  try {
    const tags = importTags(rowsFromCells(codecFor(file.name, deps).read(file.bytes, file.name)), { random: deps.random, bacnetDeviceId });
    if (tags.length === 0) {
      deps.toast('error', text('tags.sheet.noRows'), 3000);
      return false;
    }
    const reply = await deps.api.upsert(tags);
    if (reply?.status === 'success') {
      deps.toast('success', fillText(text('tags.sheet.imported'), { count: tags.length }), 3000);
      return true;
    }
    deps.toast('error', fillText(text('tags.sheet.importFailed'), { message: reply?.message ?? '' }), 3000);
    return false;
  } catch {
    deps.toast('error', text('tags.sheet.parseError'), 3000);
    return false;
  }
}

async function saveCells(cells: string[][], fileName: string, title: string, deps: SheetDeps, desktopToast: string, browserAlert: string): Promise<void> {
  const codec = deps.codec ?? workbookCodec;
  const bytes = codec.write(kSheetName, cells);
  const name = fileNameFor(fileName, codec);
  if (deps.isDesktop) {
    const result = (await deps.invoke('save-binary-file', { title, defaultPath: name }, Array.from(bytes))) as { canceled?: boolean; filePath?: string } | null;
    if (!result || result.canceled || !result.filePath) return;
    await deps.invoke('open-external-folder', folderOf(result.filePath));
    deps.setTimeout(() => deps.toast('success', desktopToast, 4000), 500);
  } else {
    deps.download(name, bytes);
    deps.setTimeout(() => deps.showMessage(browserAlert), 500);
  }
}

export async function exportSheet(deps: SheetDeps): Promise<void> {
  const { text } = deps;
  try {
    const cells = exportCells(await deps.api.list());
    if (cells.length <= 1) {
      deps.showMessage(text('tags.sheet.nothingToExport'));
      return;
    }
    await saveCells(cells, 'SCADA_Tags.xlsx', text('tags.sheet.exportSaveTitle'), deps, text('tags.sheet.exportedDesktop'), text('tags.sheet.exportedBrowser'));
  } catch {
    deps.showMessage(text('tags.sheet.exportFailed'));
  }
}

export async function saveSample(form: SampleForm, deps: SheetDeps): Promise<void> {
  const { text } = deps;
  try {
    await saveCells(sampleCells(form), form.fileName, text('tags.sheet.sampleTitle'), deps, text('tags.sheet.sampleDesktop'), text(`tags.sheet.sampleBrowser${form.id}`));
  } catch (error) {
    deps.showMessage(fillText(text('tags.sheet.sampleFailed'), { message: error instanceof Error ? error.message : String(error) }));
  }
}

export function browserDownload(fileName: string, bytes: Uint8Array): void {
  downloadFile(fileName, bytes, 'application/octet-stream');
}
