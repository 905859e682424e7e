// What every control drawing shares: node settings and the font (Korean text and emoji icons).
export const N = { shadowForStrokeEnabled: false, perfectDrawEnabled: false } as const;
export const kControlFont = "'Noto Sans KR', 'Noto Color Emoji', sans-serif";
