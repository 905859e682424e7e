// What one block sees while it is evaluated: its inputs (wired source pins, then config numbers,
// then the block's default), its own state, the clocks, the pass's tag values, the page's
// virtual memory and the pass's write list.
export type Json = null | boolean | number | string | Json[] | { [key: string]: Json };

export interface LogicNode {
  id: string;
  type: string;
  label?: string;
  config?: Record<string, Json>;
  [key: string]: unknown;
}

export interface LogicConnection {
  id: string;
  fromNode: string;
  fromPin: string;
  toNode: string;
  toPin: string;
  [key: string]: unknown;
}

export interface WireData {
  nodes: LogicNode[];
  connections?: LogicConnection[];
}

// A block's outputs in the order it sets them.
export type OutputMap = Array<[string, number]>;

export const findOutput = (outputs: OutputMap, pin: string): number | undefined => outputs.find(([name]) => name === pin)?.[1];

// A write a block asks for. An empty type marks blocks the engine does not know.
export interface LogicWrite {
  tagId: string;
  type: string;
  value: number;
}

export interface LogicClock {
  // Milliseconds since 1970 UTC.
  wallMs(): number;
  // Milliseconds on a clock that never goes back.
  steadyMs(): number;
  // Hour and minute of a wall time in the local time zone.
  localMinute(wallMs: number): { hour: number; minute: number };
}

export const systemLogicClock: LogicClock = {
  wallMs: () => Date.now(),
  steadyMs: () => performance.now(),
  localMinute: (ms) => {
    const d = new Date(ms);
    return { hour: d.getHours(), minute: d.getMinutes() };
  },
};

export interface NodeRecord {
  state: Record<string, Json>;
  outputs: OutputMap;
  evaluated: boolean;
}

export interface InputSlot {
  pin: string;
  wired: boolean;
  source: NodeRecord | undefined;
  sourcePin: string;
  configNumber: number | undefined;
}

export interface PassEnv {
  tags: ReadonlyMap<string, number>;
  virtualMemory: Map<string, number>;
  writes: LogicWrite[];
  clock: LogicClock;
  passCount: number;
}

export class BlockContext {
  constructor(
    readonly node: LogicNode,
    private readonly inputs: readonly InputSlot[],
    private readonly state: Record<string, Json>,
    private readonly outputs: OutputMap,
    private readonly env: PassEnv,
  ) {}

  private slot(pin: string) {
    return this.inputs.find((s) => s.pin === pin);
  }

  // The wired source pin's value, else the config number under the pin.
  given(pin: string): number | undefined {
    const s = this.slot(pin);
    if (!s) return undefined;
    if (s.wired && s.source) {
      // A source evaluated earlier in this pass holds fresh outputs; one on or behind a cycle
      // still holds the previous pass's.
      const v = findOutput(s.source.outputs, s.sourcePin);
      if (v !== undefined) return v;
    }
    return s.configNumber;
  }

  input(pin: string, fallback: number): number {
    return this.given(pin) ?? fallback;
  }

  wired(pin: string): boolean {
    return this.slot(pin)?.wired === true;
  }

  config(key: string): Json | undefined {
    const config = this.node.config;
    return config && Object.prototype.hasOwnProperty.call(config, key) ? config[key] : undefined;
  }

  configNumber(key: string): number | undefined {
    const v = this.config(key);
    return typeof v === 'number' ? v : undefined;
  }

  // The trimmed text of config "tagId", undefined when it is not a text.
  tagId(): string | undefined {
    const v = this.config('tagId');
    return typeof v === 'string' ? v.trim() : undefined;
  }

  stateNumber(key: string): number | undefined {
    const v = this.state[key];
    return typeof v === 'number' ? v : undefined;
  }

  stateFlag(key: string): boolean {
    return this.state[key] === true;
  }

  // A whole non-negative number of the state (a count); anything else reads as missing.
  stateCount(key: string): number | undefined {
    const v = this.state[key];
    return typeof v === 'number' && Number.isInteger(v) && v >= 0 ? v : undefined;
  }

  // A number that is not finite is stored as null, so it reads back as missing.
  setNumber(key: string, v: number) {
    this.state[key] = Number.isFinite(v) ? v : null;
  }
  setFlag(key: string, v: boolean) {
    this.state[key] = v;
  }
  setCount(key: string, v: number) {
    this.state[key] = v;
  }
  erase(key: string) {
    delete this.state[key];
  }

  out(pin: string, v: number) {
    this.outputs.push([pin, v]);
  }
  outFlag(pin: string, v: boolean) {
    this.out(pin, v ? 1 : 0);
  }

  now(): number {
    return this.env.clock.steadyMs();
  }
  wallNow(): number {
    return this.env.clock.wallMs();
  }
  localMinute() {
    return this.env.clock.localMinute(this.env.clock.wallMs());
  }

  get tags() {
    return this.env.tags;
  }
  get virtualMemory() {
    return this.env.virtualMemory;
  }
  get writes() {
    return this.env.writes;
  }
  get passCount() {
    return this.env.passCount;
  }
}
