// The plant's contact person, kept in local storage for every window of the origin.
import { readLocal, writeLocal } from '../../platform/storage';
import { StorageKey } from '../../platform/storageKeys';

export interface ManagerContact {
  name: string;
  contact: string;
  locked: boolean;
}

export function parseManagerContact(text: string | null): ManagerContact {
  let info: Record<string, unknown> = {};
  try {
    const value = JSON.parse(text ?? 'null') as unknown;
    if (value && typeof value === 'object' && !Array.isArray(value)) info = value as Record<string, unknown>;
  } catch {
    // unreadable: nothing set
  }
  return {
    name: typeof info.name === 'string' ? info.name : '',
    contact: typeof info.contact === 'string' ? info.contact : '',
    locked: info.locked === true,
  };
}

export const readManagerContact = () => parseManagerContact(readLocal(StorageKey.managerInfo));
export const storeManagerContact = (c: ManagerContact) => writeLocal(StorageKey.managerInfo, JSON.stringify(c));
