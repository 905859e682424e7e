// The front end's logic loop: every 3 s, while a user is logged in, outside edit mode (or with
// the sheet's live monitoring on) and while the sheets hold a node, every sheet runs once on the
// current tag values. Its writes are dropped: the back end's engine is the one writer.
import type { NestedTags } from '../../../polling/tagValues';
import type { WireData } from './blockContext';
import { FlatTagList, tagNumbers } from './flatTags';
import { LogicRuntime } from './logicRuntime';

export const kLogicLoopMs = 3000;

export interface LoopConditions {
  loggedIn: boolean;
  isEditMode: boolean;
  liveMonitoring: boolean;
  wireData: Record<string, unknown>;
}

export function nodeCount(wireData: Record<string, unknown>): number {
  let n = 0;
  for (const sheet of Object.values(wireData ?? {})) {
    const nodes = (sheet as { nodes?: unknown } | null)?.nodes;
    if (Array.isArray(nodes)) n += nodes.length;
  }
  return n;
}

export const shouldRunLogic = (c: LoopConditions) => c.loggedIn && (!c.isEditMode || c.liveMonitoring) && nodeCount(c.wireData) > 0;

// Sheets as the engine reads them: a page whose record is not an object with a node list is
// skipped, as one bad page is refused by the engine's file reader.
function sheets(wireData: Record<string, unknown>): Array<[string, WireData]> {
  const out: Array<[string, WireData]> = [];
  for (const [pageId, sheet] of Object.entries(wireData ?? {})) {
    const s = sheet as { nodes?: unknown; connections?: unknown } | null;
    if (!s || !Array.isArray(s.nodes)) continue;
    out.push([pageId, { nodes: s.nodes as WireData['nodes'], connections: Array.isArray(s.connections) ? (s.connections as WireData['connections']) : [] }]);
  }
  return out;
}

export class LogicLoop {
  private readonly flat = new FlatTagList();
  constructor(readonly runtime = new LogicRuntime()) {}

  // One pass over every sheet.
  pass(wireData: Record<string, unknown>, nested: NestedTags | undefined) {
    const tags = tagNumbers(this.flat.update(nested));
    for (const [pageId, sheet] of sheets(wireData)) this.runtime.tick(pageId, sheet, tags);
    return { outputs: this.runtime.getOutputs(), virtualMemory: this.runtime.getVirtualMemory() };
  }
}
