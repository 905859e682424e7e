// Image addresses as loaded: an SVG data URL is decoded (URI or Base64, UTF-8), loses its text
// elements when the caption is off, and is loaded again as a URI-encoded data URL. The SVG only
// ever becomes an image, never markup.
export const kSvgUtf8Prefix = 'data:image/svg+xml;charset=utf-8,';

export type ImageAddress = { ok: true; url: string } | { ok: false };

function base64Utf8(text: string): string {
  const binary = atob(text.replace(/\s+/g, ''));
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
}

// The SVG text of an SVG data URL; undefined for another address; null when it does not decode.
export function decodeSvgDataUrl(src: string): string | undefined | null {
  if (!src.includes('image/svg+xml')) return undefined;
  const comma = src.indexOf(',');
  if (!src.startsWith('data:') || comma < 0) return null;
  const header = src.slice(0, comma).toLowerCase();
  const body = src.slice(comma + 1);
  try {
    return header.endsWith(';base64') ? base64Utf8(body) : decodeURIComponent(body);
  } catch {
    return null;
  }
}

// Every text element with its content (and empty ones) leaves.
export function stripSvgTexts(svg: string): string {
  return svg.replace(/<text\b[^>]*\/>/gi, '').replace(/<text\b[^>]*>[\s\S]*?<\/text\s*>/gi, '');
}

export function imageAddress(src: string, showLabel: boolean): ImageAddress {
  const svg = decodeSvgDataUrl(src);
  if (svg === undefined) return { ok: true, url: src };
  if (svg === null) return { ok: false };
  return { ok: true, url: kSvgUtf8Prefix + encodeURIComponent(showLabel ? svg : stripSvgTexts(svg)) };
}
