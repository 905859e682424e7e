// The picture loader of the palette and the insert dialogs: SVG as text, GIF unchanged, any
// other picture fitted within a limit and re-encoded as WebP. Reading, decoding and encoding
// come in, so the rule runs without a browser.
export interface LoadedPicture {
  name: string; // the file name without its extension
  fileName: string;
  type: 'svg' | 'image';
  content?: string;
  src?: string;
}

export interface PictureFile {
  name: string;
}

export interface PictureIo<F extends PictureFile, P = unknown> {
  readText: (file: F) => Promise<string>;
  readDataUrl: (file: F) => Promise<string>;
  // The decoded picture with its size, or null when it cannot be drawn.
  decode: (dataUrl: string) => Promise<{ picture: P; width: number; height: number } | null>;
  // Drawn at the size with high-quality smoothing, as WebP at the quality; null on failure.
  encodeWebp: (picture: P, width: number, height: number, quality: number) => Promise<string | null>;
}

export const kDefaultPictureLimit = 1000;
export const kWebpQuality = 0.85;

const extensionOf = (name: string) => (/\.([^./\\]+)$/.exec(name)?.[1] ?? '').toLowerCase();

export function fitWithin(width: number, height: number, limit: number): { width: number; height: number } {
  if (width <= limit && height <= limit) return { width, height };
  const scale = Math.min(limit / width, limit / height);
  return { width: Math.round(width * scale), height: Math.round(height * scale) };
}

export async function loadPicture<F extends PictureFile, P>(file: F, io: PictureIo<F, P>, limit = kDefaultPictureLimit): Promise<LoadedPicture> {
  const ext = extensionOf(file.name);
  const base = { name: file.name.replace(/\.[^./\\]*$/, ''), fileName: file.name };
  if (ext === 'svg') return { ...base, type: 'svg', content: await io.readText(file) };
  const read = await io.readDataUrl(file);
  if (ext === 'gif') return { ...base, type: 'image', src: read };
  const decoded = await io.decode(read).catch(() => null);
  if (!decoded || decoded.width <= 0 || decoded.height <= 0) return { ...base, type: 'image', src: read };
  const size = fitWithin(decoded.width, decoded.height, limit);
  const encoded = await io.encodeWebp(decoded.picture, size.width, size.height, kWebpQuality).catch(() => null);
  return { ...base, type: 'image', src: encoded ?? read };
}
