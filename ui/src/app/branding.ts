import { readLocal } from '../platform/storage';
import type { Branding } from './Splash';

export const kBrandName = 'Tavrix';
export const kBrandingKey = 'scada_odm_branding';

// Custom branding is stored by the login screen; without it the product's own name shows.
export function readBranding(read = readLocal): Branding {
  try {
    const value = JSON.parse(read(kBrandingKey) ?? 'null') as Record<string, unknown> | null;
    const text = (v: unknown) => (typeof v === 'string' && v !== '' ? v : undefined);
    const branding: Branding = { name: text(value?.name) ?? text(value?.brandName) ?? kBrandName };
    const logo = text(value?.logoUrl);
    const company = text(value?.companyName);
    if (logo) branding.logoUrl = logo;
    if (company) branding.companyName = company;
    return branding;
  } catch {
    return { name: kBrandName };
  }
}
