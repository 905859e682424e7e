// The editor's files: the CSV export through the desktop save dialog or a download, reading a
// chosen file, and checking an uploaded sound.
import { openExternalFolder } from '../../api/system';
import { saveFile } from '../../notifications/saveExport';
import { isAudioDataUrl } from './rules/alarmSounds';

export const kLongestUploadSeconds = 7;

function folderOf(filePath: string): string {
  const at = Math.max(filePath.lastIndexOf('/'), filePath.lastIndexOf('\\'));
  return at > 0 ? filePath.slice(0, at) : filePath;
}

// 'saved' (desktop, folder opened), 'downloaded' (browser), 'cancelled'.
export async function exportCsv(text: string, title: string, now: number, desktop: boolean): Promise<'saved' | 'downloaded' | 'cancelled'> {
  const file = { name: `alarms_export_${now}.csv`, data: text, type: 'text/csv;charset=utf-8;', title, filters: [{ name: 'CSV File', extensions: ['csv'] }] };
  const outcome = await saveFile(file, desktop);
  if (outcome.saved !== 'file') return outcome.saved === 'download' ? 'downloaded' : 'cancelled';
  await openExternalFolder(folderOf(outcome.path)).catch(() => undefined);
  return 'saved';
}

export function readText(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : '');
    reader.onerror = () => reject(reader.error ?? new Error('read failed'));
    reader.readAsText(file, 'utf-8');
  });
}

function readDataUrl(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : '');
    reader.onerror = () => reject(reader.error ?? new Error('read failed'));
    reader.readAsDataURL(file);
  });
}

function durationOf(url: string): Promise<number> {
  return new Promise((resolve, reject) => {
    const audio = new Audio();
    audio.preload = 'metadata';
    audio.onloadedmetadata = () => resolve(audio.duration);
    audio.onerror = () => reject(new Error('unreadable audio'));
    audio.src = url;
  });
}

export type SoundUpload = { refused: 'tooLong' | 'unreadable' } | { data: string };

export async function readSoundFile(file: File): Promise<SoundUpload> {
  let data: string;
  try {
    data = await readDataUrl(file);
  } catch {
    return { refused: 'unreadable' };
  }
  if (!isAudioDataUrl(data)) return { refused: 'unreadable' };
  try {
    const seconds = await durationOf(data);
    if (!Number.isFinite(seconds)) return { refused: 'unreadable' };
    if (seconds >= kLongestUploadSeconds) return { refused: 'tooLong' };
  } catch {
    return { refused: 'unreadable' };
  }
  return { data };
}

export const fileStem = (name: string) => name.replace(/\.[^.]*$/, '');
