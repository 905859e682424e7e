// Branding of the login screen and the window titles. This build allows no custom branding: a
// stored record is read with its switch forced off, so every caller gets the product's own.
import { useLayoutEffect, useState } from 'react';

import { readLocal, writeLocal } from '../platform/storage';

export const kBrandingKey = 'scada_odm_branding';
export const kBrandingChangedEvent = 'scada_odm_branding_changed';
export const kDefaultBrandName = 'Tavrix';
// The build switch for custom branding.
export const kCustomBrandingAllowed = false;

export interface BrandingRecord {
  enabled: boolean;
  brandName: string;
  companyName: string;
  logoUrl?: string;
}

function storedRecord(read: (key: string) => string | null): Partial<BrandingRecord> {
  try {
    const value = JSON.parse(read(kBrandingKey) ?? 'null') as unknown;
    return value && typeof value === 'object' && !Array.isArray(value) ? (value as Partial<BrandingRecord>) : {};
  } catch {
    return {};
  }
}

// What callers receive: the default branding unless the build allows custom branding and the
// record switches it on.
export function effectiveBranding(read: (key: string) => string | null, companyName: string, allowed = kCustomBrandingAllowed): BrandingRecord {
  const record = storedRecord(read);
  const enabled = allowed && record.enabled === true;
  if (!enabled) return { enabled: false, brandName: kDefaultBrandName, companyName };
  const out: BrandingRecord = {
    enabled: true,
    brandName: typeof record.brandName === 'string' && record.brandName !== '' ? record.brandName : kDefaultBrandName,
    companyName: typeof record.companyName === 'string' ? record.companyName : companyName,
  };
  if (typeof record.logoUrl === 'string' && record.logoUrl !== '') out.logoUrl = record.logoUrl;
  return out;
}

// The record as stored (the editor's view), whatever the build lets callers see of it.
export const storedBranding = (): Partial<BrandingRecord> => storedRecord(readLocal);

export function updateBranding(fields: Partial<BrandingRecord>): void {
  writeLocal(kBrandingKey, JSON.stringify({ ...storedRecord(readLocal), ...fields }));
  window.dispatchEvent(new Event(kBrandingChangedEvent));
}

export function useBranding(companyName = ''): BrandingRecord {
  const [branding, setBranding] = useState(() => effectiveBranding(readLocal, companyName));
  useLayoutEffect(() => {
    const reread = () => setBranding(effectiveBranding(readLocal, companyName));
    reread();
    window.addEventListener('storage', reread);
    window.addEventListener(kBrandingChangedEvent, reread);
    return () => {
      window.removeEventListener('storage', reread);
      window.removeEventListener(kBrandingChangedEvent, reread);
    };
  }, [companyName]);
  return branding;
}
