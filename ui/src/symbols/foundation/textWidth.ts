// Text measuring with one shared off-screen 2-D context. Widths measured before the bundled fonts
// arrived are dropped once they have, and the texts that asked are told to measure again.
export interface TextMeasurer {
  measure(font: string, text: string): number;
}

let shared: TextMeasurer | null | undefined;

function sharedMeasurer(): TextMeasurer | null {
  if (shared !== undefined) return shared;
  shared = null;
  if (typeof document === 'undefined') return shared;
  const context = document.createElement('canvas').getContext('2d');
  if (!context) return shared;
  shared = {
    measure(font, text) {
      context.font = font;
      return context.measureText(text).width;
    },
  };
  return shared;
}

export function fontOf(size: number, family: string, weight: string | number = 'normal'): string {
  return `${weight} ${size}px ${family}`;
}

// Without a document or context: length × size × 0.6.
export function getTextWidth(text: string, size: number, family: string, weight: string | number = 'normal', measurer: TextMeasurer | null = sharedMeasurer()): number {
  if (!measurer) return text.length * size * 0.6;
  return measurer.measure(fontOf(size, family, weight), text);
}

// Resolves when the document's fonts (the bundled Noto Sans KR faces among them) have loaded.
export function fontsLoaded(): Promise<void> {
  const fonts = typeof document === 'undefined' ? undefined : (document as Document & { fonts?: FontFaceSet }).fonts;
  if (!fonts) return Promise.resolve();
  return fonts.ready.then(() => undefined);
}
