// What the branding editor accepts as a logo: an image file read as a data URL of one of the
// three image kinds; anything else is never shown.
export const kLogoTypes = ['image/png', 'image/jpeg', 'image/svg+xml'] as const;

export const isLogoType = (mime: string) => (kLogoTypes as readonly string[]).includes(mime);

export function isLogoDataUrl(url: unknown): url is string {
  return typeof url === 'string' && /^data:image\/(png|jpeg|svg\+xml)[;,]/.test(url);
}

// Only web addresses open as the home page.
export function isWebAddress(url: unknown): url is string {
  if (typeof url !== 'string') return false;
  try {
    const parsed = new URL(url);
    return parsed.protocol === 'http:' || parsed.protocol === 'https:';
  } catch {
    return false;
  }
}
