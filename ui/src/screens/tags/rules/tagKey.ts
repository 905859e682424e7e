// Keys of new tags: prefix by kind, then one more than the highest number under that prefix.
// Every key of the whole list counts (VA and AD share a prefix, and a node lists only its own
// kinds), and so do the keys handed out earlier in the same batch.

const kPrefixes: Readonly<Record<string, string>> = {
  VA: 'analog_virtual',
  AD: 'analog_virtual',
  VD: 'digital_virtual',
  BD: 'digital_virtual',
  SV: 'string_virtual',
  AI: 'analog_input',
  AO: 'analog_output',
  BI: 'digital_input',
  BO: 'digital_output',
};

export function keyPrefix(kind: string): string {
  return kPrefixes[kind] ?? kind.toLowerCase();
}

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

export function nextTagKey(kind: string, keys: Iterable<string>): string {
  const prefix = keyPrefix(kind);
  const pattern = new RegExp(`^${escapeRegExp(prefix)}_(\\d+)$`);
  let highest = 0;
  for (const key of keys) {
    const match = pattern.exec(key);
    if (match) highest = Math.max(highest, Number(match[1]));
  }
  return `${prefix}_${highest + 1}`;
}

// Keys for a batch, in order: each one is counted for the next.
export function nextTagKeys(kinds: readonly string[], keys: Iterable<string>): string[] {
  const taken = new Set(keys);
  return kinds.map((kind) => {
    const key = nextTagKey(kind, taken);
    taken.add(key);
    return key;
  });
}
