// The search box's recent searches: newest first, no duplicates, at most ten.
export const kRecentSearchesKey = 'scada_recent_searches';
export const kRecentSearchLimit = 10;

export function parseRecentSearches(text: string | null): string[] {
  if (!text) return [];
  try {
    const list = JSON.parse(text) as unknown;
    return Array.isArray(list) ? list.filter((s): s is string => typeof s === 'string').slice(0, kRecentSearchLimit) : [];
  } catch {
    return [];
  }
}

// A blank text is not kept; a kept one moves to the front.
export function pushRecentSearch(list: readonly string[], text: string): string[] {
  if (text.trim() === '') return [...list];
  return [text, ...list.filter((s) => s !== text)].slice(0, kRecentSearchLimit);
}

export function removeRecentSearch(list: readonly string[], text: string): string[] {
  return list.filter((s) => s !== text);
}
