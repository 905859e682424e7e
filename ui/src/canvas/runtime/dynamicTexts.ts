// The window's dynamic text registry: scene node id -> the tag a symbol's value text shows. The
// in-place update reads it; an entry leaves with its node.
export interface DynamicTextEntry {
  tagId: string;
  unitStr?: string;
  decimals?: number | string;
}

const registry = new Map<string, DynamicTextEntry>();

export function registerDynamicText(nodeId: string, entry: DynamicTextEntry): void {
  registry.set(nodeId, entry);
}

export function unregisterDynamicText(nodeId: string): void {
  registry.delete(nodeId);
}

export function dynamicTextEntry(nodeId: string): DynamicTextEntry | undefined {
  return registry.get(nodeId);
}

// Drops the entries whose node is no longer on any scene of this window.
export function pruneDynamicTexts(alive: (nodeId: string) => boolean): void {
  for (const id of [...registry.keys()]) if (!alive(id)) registry.delete(id);
}

export function dynamicTextIds(): string[] {
  return [...registry.keys()];
}
