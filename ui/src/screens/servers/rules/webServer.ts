// The web server form: the port as typed, or nothing when it is not a port.
export const kDefaultWebPort = 80;

export function parsePort(text: string): number | null {
  if (!/^\s*\d+\s*$/.test(text)) return null;
  const port = Number(text);
  return port >= 0 && port <= 65535 ? port : null;
}
