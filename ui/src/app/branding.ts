import { readLocal } from '../platform/storage';
import { effectiveBranding } from '../session/branding';
import type { Branding } from './Splash';

export const kBrandName = 'Tavrix';
export { kBrandingKey } from '../session/branding';

// The branding of the splash and the window titles: the session's rule (custom branding is off
// in this build, so a stored record does not change the product's name).
export function readBranding(read = readLocal): Branding {
  const record = effectiveBranding(read, '');
  const branding: Branding = { name: record.brandName };
  if (record.logoUrl) branding.logoUrl = record.logoUrl;
  if (record.companyName) branding.companyName = record.companyName;
  return branding;
}
