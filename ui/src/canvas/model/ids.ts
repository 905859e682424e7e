// Id forms of pages and components. Time and random source come in, so tests fix both.
export type Random = () => number;

const kBase36 = '0123456789abcdefghijklmnopqrstuvwxyz';

export function randomBase36(count: number, random: Random = Math.random): string {
  let out = '';
  for (let i = 0; i < count; i++) out += kBase36[Math.floor(random() * 36) % 36];
  return out;
}

// A candidate id that is already taken gets "_" and the first free number.
export function uniqueId(candidate: string, taken: ReadonlySet<string>): string {
  if (!taken.has(candidate)) return candidate;
  for (let k = 1; ; k++) {
    const id = `${candidate}_${k}`;
    if (!taken.has(id)) return id;
  }
}

export const pageId = (now: number, index?: number) => (index === undefined ? `page_${now}` : `page_${now}_${index}`);
export const duplicatePageId = (now: number, random?: Random) => `page_${now}_${randomBase36(9, random)}`;
export const copiedComponentId = (now: number, random?: Random) => `comp_${now}_${randomBase36(9, random)}`;
export const placedComponentId = (now: number, random?: Random) => `comp_${now}_${randomBase36(6, random)}`;
export const arrayCopyComponentId = (now: number, k: number, random?: Random) => `comp_${now}_${randomBase36(9, random)}_${k}`;
export const connectedPipeId = (now: number) => `comp_${now}_connected_pipe`;
export const userGraphicId = (now: number) => `comp_${now}`;
export const templateComponentId = (type: string, now: number, random?: Random) => `${type}_${now}_${randomBase36(9, random)}`;
export const groupId = (now: number) => `group_${now}`;
export const markerId = (now: number) => `mark_${now}`;
