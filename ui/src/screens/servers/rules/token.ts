// How the mobile API token is shown: only its first 12 characters in clear.
export const kTokenShownChars = 12;

export function maskToken(token: string): string {
  if (token.length <= kTokenShownChars) return token;
  return token.slice(0, kTokenShownChars) + '•'.repeat(Math.min(token.length - kTokenShownChars, 32));
}

export function bearerHint(token: string): string {
  return token ? `Authorization: Bearer ${token.slice(0, kTokenShownChars)}...` : 'Authorization: Bearer sk_xxx...';
}
