// The push topic of the site: a random code made once and kept under "scada_push_topic". It is
// public (the relay and every subscribing phone see it), so it is never the API token; a value
// stored there that is not such a code (an older setting held the token) is replaced.
export const kPushTopicKey = 'scada_push_topic';
export const kSiteCodePrefix = 'site-';
const kSiteCodePattern = /^site-[0-9a-f]{20}$/;

export function isSiteCode(value: string | null | undefined): boolean {
  return typeof value === 'string' && kSiteCodePattern.test(value);
}

// `randomBytes` fills the array (crypto.getRandomValues in the page).
export function newSiteCode(randomBytes: (bytes: Uint8Array) => void): string {
  const bytes = new Uint8Array(10);
  randomBytes(bytes);
  return kSiteCodePrefix + [...bytes].map((b) => b.toString(16).padStart(2, '0')).join('');
}

export function ensureSiteCode(
  read: (key: string) => string | null,
  write: (key: string, value: string) => void,
  randomBytes: (bytes: Uint8Array) => void,
): string {
  const stored = read(kPushTopicKey);
  if (isSiteCode(stored)) return stored!;
  const code = newSiteCode(randomBytes);
  write(kPushTopicKey, code);
  return code;
}
