// A clicked switch shows the commanded state at once and keeps showing it until the plant
// confirms it, 30 s pass, or the write road reports that the write did not go out.
import { parseDecimal } from '../../polling/tagValues';

export const kOverrideHoldMs = 30_000;

interface Pending {
  value: number;
  tagId: string | undefined;
  setAt: number;
  expectedVal: number;
}

export class SwitchOverrides {
  private readonly entries = new Map<string, Pending>();

  // tagId is the id after substitution; none for a switch without bindings.
  set(componentId: string, value: number, tagId: string | undefined, now: number): void {
    this.entries.set(componentId, { value, tagId, setAt: now, expectedVal: value });
  }

  // Only while the component still resolves to the tag it commanded: after a device change on a
  // template page another device's switch must not show this one's command.
  get(componentId: string, resolvedTagId: string | undefined): number | undefined {
    const entry = this.entries.get(componentId);
    if (!entry || entry.tagId !== resolvedTagId) return undefined;
    return entry.value;
  }

  drop(componentId: string): void {
    this.entries.delete(componentId);
  }

  // At every poll: confirmed or expired commands give way to the polled value. Returns whether
  // anything was dropped.
  prune(currentValue: (tagId: string) => unknown, now: number): boolean {
    let dropped = false;
    for (const [componentId, entry] of this.entries) {
      // A switch without a tag has nothing to confirm it: its state is the override itself.
      if (entry.tagId === undefined) continue;
      const expired = now - entry.setAt >= kOverrideHoldMs;
      const confirmed = parseDecimal(currentValue(entry.tagId)) === entry.expectedVal;
      if (expired || confirmed) {
        this.entries.delete(componentId);
        dropped = true;
      }
    }
    return dropped;
  }

  get size(): number {
    return this.entries.size;
  }
}
