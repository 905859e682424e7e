// The wire sheet's colours in each theme.
export interface SheetColors {
  background: string;
  grid: string;
  body: string;
  comment: string;
  border: string;
  selected: string;
  text: string;
  muted: string;
  wire: string;
  wireSelected: string;
  wiring: string;
  live: string;
  pinIn: string;
  pinOut: string;
}

export function sheetColors(theme: 'dark' | 'light'): SheetColors {
  return theme === 'dark'
    ? { background: '#141a22', grid: '#2b3542', body: '#1f2833', comment: '#2a2f1e', border: '#4a5668', selected: '#f59e0b', text: '#d8dee9', muted: '#93a1b3', wire: '#6ea8fe', wireSelected: '#f97316', wiring: '#f97316', live: '#34d399', pinIn: '#93c5fd', pinOut: '#86efac' }
    : { background: '#f4f6f9', grid: '#c9d1dc', body: '#ffffff', comment: '#fff9db', border: '#9aa7b8', selected: '#f59e0b', text: '#1f2937', muted: '#5b6777', wire: '#2563eb', wireSelected: '#f97316', wiring: '#f97316', live: '#047857', pinIn: '#3b82f6', pinOut: '#16a34a' };
}
