// One wire-sheet page between passes: the evaluation order and input wiring built from the
// page's content, each node's state and latest outputs, the page's virtual memory and its pass
// count. The rules are the back end's logic engine's, so both show the same values.
import { BlockContext, type InputSlot, type LogicClock, type LogicNode, type LogicWrite, type NodeRecord, type PassEnv, type WireData } from './blockContext';
import type { BlockFn } from './blocks/blockTable';
import { evalDefaultBlock, findBlock } from './blocks/dispatch';

interface CompiledNode {
  node: LogicNode;
  block: BlockFn | undefined;
  disabled: boolean;
  inputs: InputSlot[];
  record: NodeRecord;
}

// The pass counter drops back after passing the limit, so blocks keyed to it go on.
export const kPassCountLimit = 2_000_000;
export const kPassCountRestart = 1000;

function slotFor(slots: InputSlot[], pin: string): InputSlot {
  let s = slots.find((x) => x.pin === pin);
  if (!s) {
    s = { pin, wired: false, source: undefined, sourcePin: '', configNumber: undefined };
    slots.push(s);
  }
  return s;
}

// Same nodes (id, type, label, config) and wires in the same order.
const contentKey = (page: WireData) =>
  JSON.stringify([
    page.nodes.map((n) => [n.id, n.type, n.label ?? '', n.config ?? {}]),
    (page.connections ?? []).map((c) => [c.id, c.fromNode, c.fromPin, c.toNode, c.toPin]),
  ]);

export class LogicPage {
  private builtKey: string | undefined;
  private order: CompiledNode[] = [];
  readonly records = new Map<string, NodeRecord>();
  readonly virtualMemory = new Map<string, number>();
  passCount = 0;

  orderIds(): string[] {
    return this.order.map((n) => n.node.id);
  }

  private rebuild(page: WireData) {
    // A later wire into the same pin replaces the earlier one.
    const wires = new Map<string, { node: string; pin: string }>();
    for (const c of page.connections ?? []) wires.set(`${c.toNode}_${c.toPin}`, { node: c.fromNode, pin: c.fromPin });
    // A later node with the same id replaces the earlier one; ids keep file order.
    const byId = new Map<string, LogicNode>();
    for (const n of page.nodes) byId.set(n.id, n);
    const ids = [...byId.keys()];
    const incoming = new Map(ids.map((id) => [id, 0]));
    const successors = new Map<string, string[]>();
    for (const c of page.connections ?? []) {
      if (!byId.has(c.fromNode) || !byId.has(c.toNode)) continue;
      successors.set(c.fromNode, [...(successors.get(c.fromNode) ?? []), c.toNode]);
      incoming.set(c.toNode, incoming.get(c.toNode)! + 1);
    }
    // Kahn's order; whatever is left (cycles and what they feed) follows in file order.
    const ordered: string[] = [];
    const placed = new Set<string>();
    const queue = ids.filter((id) => incoming.get(id) === 0);
    while (queue.length > 0) {
      const id = queue.shift()!;
      placed.add(id);
      ordered.push(id);
      for (const next of successors.get(id) ?? []) {
        const left = incoming.get(next)! - 1;
        incoming.set(next, left);
        if (left === 0) queue.push(next);
      }
    }
    for (const id of ids) if (!placed.has(id)) ordered.push(id);

    for (const id of ordered) if (!this.records.has(id)) this.records.set(id, { state: {}, outputs: [], evaluated: false });
    // Wire keys in byte order, as the engine scans them.
    const keys = [...wires.keys()].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
    this.order = ordered.map((id) => {
      const node = byId.get(id)!;
      const inputs: InputSlot[] = [];
      // Every wire key that begins with "<id>_" feeds the pin named by the rest.
      const prefix = `${id}_`;
      for (const key of keys) {
        if (!key.startsWith(prefix)) continue;
        const source = wires.get(key)!;
        const s = slotFor(inputs, key.slice(prefix.length));
        s.wired = true;
        s.source = this.records.get(source.node);
        s.sourcePin = source.pin;
      }
      for (const [key, value] of Object.entries(node.config ?? {})) if (typeof value === 'number') slotFor(inputs, key).configNumber = value;
      return { node, block: findBlock(node.type), disabled: node.config?.disabled === true, inputs, record: this.records.get(id)! };
    });
  }

  runPass(page: WireData, tags: ReadonlyMap<string, number>, clock: LogicClock): LogicWrite[] {
    this.passCount++;
    const writes: LogicWrite[] = [];
    if (page.nodes.length === 0) return writes;
    const key = contentKey(page);
    if (key !== this.builtKey) {
      this.rebuild(page);
      this.builtKey = key;
    }
    const env: PassEnv = { tags, virtualMemory: this.virtualMemory, writes, clock, passCount: this.passCount };
    for (const n of this.order) {
      n.record.evaluated = true;
      if (n.disabled) {
        n.record.outputs = [];
        continue;
      }
      const outputs: Array<[string, number]> = [];
      const context = new BlockContext(n.node, n.inputs, n.record.state, outputs, env);
      if (n.block) n.block(context);
      else evalDefaultBlock(context);
      n.record.outputs = outputs;
    }
    if (this.passCount > kPassCountLimit) this.passCount = kPassCountRestart;
    return writes;
  }
}
