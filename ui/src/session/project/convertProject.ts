// The conversion of an old descriptor's "version" field: the versions are compared as text, the
// way the descriptors were always compared, so "1.10" counts as at or above "1.1".
export const kConvertTarget = '1.1';

export function oldVersion(descriptor: Record<string, unknown>): string {
  return typeof descriptor.version === 'string' && descriptor.version !== '' ? descriptor.version : '1.0';
}

export function needsConversion(version: string): boolean {
  return version < kConvertTarget;
}

// A converted deep copy: the version fields set, every component with tags and style objects.
export function convertDescriptor(descriptor: Record<string, unknown>, now: Date): Record<string, unknown> {
  const copy = structuredClone(descriptor);
  const from = oldVersion(descriptor);
  copy.version = kConvertTarget;
  copy.convertedAt = now.toISOString();
  copy.convertedFrom = from;
  if (Array.isArray(copy.pages)) {
    for (const page of copy.pages as unknown[]) {
      if (!page || typeof page !== 'object') continue;
      const components = (page as Record<string, unknown>).components;
      if (!Array.isArray(components)) continue;
      for (const component of components as unknown[]) {
        if (!component || typeof component !== 'object') continue;
        const c = component as Record<string, unknown>;
        if (!c.tags || typeof c.tags !== 'object') c.tags = {};
        if (!c.style || typeof c.style !== 'object') c.style = {};
      }
    }
  }
  return copy;
}

// The save dialog's proposal: the opened file with ".proj" replaced by "_v1.1.proj".
export function convertedFileName(path: string): string {
  return path.replace(/\.proj$/i, `_v${kConvertTarget}.proj`);
}

// The folder that holds a file: the text before its last "\" or "/".
export function folderOf(path: string): string {
  const cut = Math.max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
  return cut >= 0 ? path.slice(0, cut) : path;
}

// A file's name without its folder and without ".proj".
export function projectNameOf(path: string): string {
  const cut = Math.max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
  return path.slice(cut + 1).replace(/\.proj$/i, '');
}
