// The address of a plug-in page. It ends up as the source of an embedded frame, so only pages
// fetched over HTTP(S) are taken: an absolute http(s) address, or a path on this application's
// own origin. Schemes that run or carry content (javascript:, data:, file: ...) are refused.

export const kDefaultPluginUrl = 'http://localhost:3000/';

// Resolved against a stand-in origin, the way a frame resolves a relative source.
const kStandInBase = 'http://origin.invalid/';

export function pluginUrlAccepted(typed: string): string | null {
  const url = typed.trim();
  if (url === '') return null;
  let parsed: URL;
  try {
    parsed = new URL(url, kStandInBase);
  } catch {
    return null;
  }
  return parsed.protocol === 'http:' || parsed.protocol === 'https:' ? url : null;
}
