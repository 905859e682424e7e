// The page setup's size text: "1920 x 1080", "1024*768", "1280,720", or one number for both.
export const kMinCanvasWidth = 320;
export const kMinCanvasHeight = 240;

export type CanvasSizeAnswer = { ok: true; width: number; height: number } | { ok: false };

export function parseCanvasSize(text: string): CanvasSizeAnswer {
  const parts = text.trim().split(/[x×*,\s]+/).filter((part) => part !== '');
  if (parts.length === 0 || !parts.slice(0, 2).every((part) => /^\d+$/.test(part))) return { ok: false };
  const width = Number(parts[0]);
  const height = parts.length > 1 ? Number(parts[1]) : width;
  if (width < kMinCanvasWidth || height < kMinCanvasHeight) return { ok: false };
  return { ok: true, width, height };
}

// The prompt's default text and its example: the page's size.
export const canvasSizeText = (width: number, height: number) => `${width} x ${height}`;
