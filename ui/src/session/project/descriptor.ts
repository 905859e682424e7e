// The project descriptor (name + ".proj") and its schema versions.
import type { PageRecord } from './activePage';

export const kDescriptorVersion = 2;

export interface ProjectDescriptor {
  name?: string;
  schemaVersion?: number;
  pages?: PageRecord[];
  activePageId?: string;
  startupPageId?: string;
  exportedAt?: string;
  [field: string]: unknown;
}

export function buildDescriptor(
  name: string | undefined,
  pages: readonly PageRecord[],
  activePageId: string,
  startupPageId: string,
  now: Date,
): string {
  const descriptor = {
    name: name || 'Untitled',
    schemaVersion: kDescriptorVersion,
    pages,
    activePageId,
    startupPageId,
    exportedAt: now.toISOString(),
  };
  return JSON.stringify(descriptor, null, 2);
}

type Step = (descriptor: ProjectDescriptor) => void;

// One step per version, from the key's version to the next.
const kMigrations: Record<number, Step> = {
  1: (descriptor) => {
    for (const page of descriptor.pages ?? []) {
      if (!Array.isArray(page.components)) continue;
      page.components = page.components.map((component) => {
        if (!component || typeof component !== 'object') return component;
        const c = component as Record<string, unknown>;
        const style = c.style && typeof c.style === 'object' ? (c.style as Record<string, unknown>) : {};
        return { ...c, tags: c.tags ?? {}, style: { enableZoomOnClick: false, ...style } };
      });
    }
  },
};

export interface Migration {
  descriptor: ProjectDescriptor;
  notice: { type: 'warning' | 'info'; version: number } | null;
}

// The toast texts take the version found; the caller words them.
export function migrateDescriptor(descriptor: ProjectDescriptor): Migration {
  const version = typeof descriptor.schemaVersion === 'number' ? descriptor.schemaVersion : 1;
  if (version > kDescriptorVersion) return { descriptor, notice: { type: 'warning', version } };
  if (version === kDescriptorVersion) return { descriptor, notice: null };
  const copy = structuredClone(descriptor);
  for (let v = version; v < kDescriptorVersion; v++) {
    kMigrations[v]?.(copy);
    copy.schemaVersion = v + 1;
  }
  return { descriptor: copy, notice: { type: 'info', version } };
}

// The toast of a migration: a warning for a newer descriptor, a notice for an upgrade.
export function migrationToast(notice: Migration['notice'], t: (key: string) => string): { type: 'warning' | 'info'; message: string } | null {
  if (!notice) return null;
  const key = notice.type === 'warning' ? 'projects.newerDescriptor' : 'projects.upgradedDescriptor';
  return { type: notice.type, message: t(key).replace('{version}', String(notice.version)) };
}
