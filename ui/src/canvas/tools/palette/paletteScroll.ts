// The list's scroll aids: the caption of the group at the top and the slim position indicator.
export const kCaptionLookAhead = 60;
export const kCaptionShowMs = 1500;

export interface HeaderMark {
  label: string;
  top: number;
}

// The last header above the scroll position + 60 px (headers in list order).
export function topGroupLabel(headers: readonly HeaderMark[], scrollTop: number): string | null {
  let found: string | null = null;
  for (const h of headers) {
    if (h.top <= scrollTop + kCaptionLookAhead) found = h.label;
    else break;
  }
  return found;
}

// The indicator's top and height in pixels of the visible height; nothing when nothing scrolls.
export function scrollIndicator(scrollTop: number, scrollHeight: number, clientHeight: number, minHeight = 24): { top: number; height: number } | null {
  if (scrollHeight <= clientHeight || clientHeight <= 0) return null;
  const height = Math.max(minHeight, (clientHeight * clientHeight) / scrollHeight);
  const travel = clientHeight - height;
  const ratio = Math.min(1, Math.max(0, scrollTop / (scrollHeight - clientHeight)));
  return { top: Math.round(travel * ratio), height: Math.round(height) };
}
