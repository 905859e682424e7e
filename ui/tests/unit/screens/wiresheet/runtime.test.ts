import { readFileSync } from 'node:fs';

import { describe, expect, it } from 'vitest';

import { kBlockTypes } from '../../../../src/screens/wiresheet/catalogue/catalogue';
import type { LogicClock, WireData } from '../../../../src/screens/wiresheet/runtime/blockContext';
import { runtimeBlockTypes } from '../../../../src/screens/wiresheet/runtime/blocks/dispatch';
import { FlatTagList, tagNumbers } from '../../../../src/screens/wiresheet/runtime/flatTags';
import { LogicLoop, shouldRunLogic } from '../../../../src/screens/wiresheet/runtime/logicLoop';
import { LogicPage } from '../../../../src/screens/wiresheet/runtime/logicPage';
import { LogicRuntime } from '../../../../src/screens/wiresheet/runtime/logicRuntime';

// The same case files the back end's engine runs: both must evaluate a sheet alike.
const caseFile = (name: string) => JSON.parse(readFileSync(new URL(`../../../../../tests/cases/${name}`, import.meta.url), 'utf8')) as unknown;

interface BlockCase {
  label: string;
  type: string;
  config: Record<string, unknown>;
  steps: Array<{ in: Record<string, number | 'NaN'>; t: number; out: Record<string, number | 'NaN'>; state?: Record<string, unknown> }>;
}

const num = (v: number | 'NaN') => (v === 'NaN' ? Number.NaN : v);

// Both clocks read the set time; the time of day is UTC so cases do not depend on the zone.
function fakeClock() {
  const clock = { t: 0 } as LogicClock & { t: number };
  clock.wallMs = () => clock.t;
  clock.steadyMs = () => clock.t;
  clock.localMinute = (ms) => {
    const d = new Date(Math.trunc(ms / 1000) * 1000);
    return { hour: d.getUTCHours(), minute: d.getUTCMinutes() };
  };
  return clock;
}

const same = (a: number, b: number) =>
  Number.isNaN(a) || Number.isNaN(b) ? Number.isNaN(a) && Number.isNaN(b) : a === b || Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(b));

describe('logic runtime: the shared block cases', () => {
  const cases = caseFile('logic_blocks.json') as BlockCase[];
  it.each(cases.map((c) => [c.label, c] as const))('%s', (_label, c) => {
    const page = new LogicPage();
    const clock = fakeClock();
    c.steps.forEach((step, i) => {
      // Inputs arrive through real wires from Constant nodes.
      const sheet: WireData = { nodes: [{ id: 'n', type: c.type, config: c.config as never }], connections: [] };
      for (const [pin, v] of Object.entries(step.in)) {
        sheet.nodes.push({ id: `k_${pin}`, type: 'Constant', config: { value: num(v) } });
        sheet.connections!.push({ id: `w_${pin}`, fromNode: `k_${pin}`, fromPin: 'out', toNode: 'n', toPin: pin });
      }
      clock.t = step.t;
      page.runPass(sheet, new Map(), clock);
      const record = page.records.get('n')!;
      for (const [pin, want] of Object.entries(step.out)) {
        const got = record.outputs.find(([name]) => name === pin)?.[1];
        expect(got, `pass ${i + 1} ${pin}`).toBeDefined();
        expect(same(got!, num(want)), `pass ${i + 1} ${pin}: got ${got}, want ${want}`).toBe(true);
      }
      for (const [key, want] of Object.entries(step.state ?? {})) {
        if (want === null) expect(key in record.state, `pass ${i + 1} state ${key}`).toBe(false);
        else expect(record.state[key], `pass ${i + 1} state ${key}`).toBe(want);
      }
    });
  });
});

describe('logic runtime: the shared sheet fixtures', () => {
  interface Fixture {
    label: string;
    passes: Array<{ sheet: WireData | 'same'; order?: string[]; outputs: Record<string, Record<string, number>>; state?: Record<string, Record<string, unknown>> }>;
  }
  it.each((caseFile('logic_sheets.json') as Fixture[]).map((f) => [f.label, f] as const))('%s', (_label, fixture) => {
    const page = new LogicPage();
    let sheet: WireData = { nodes: [] };
    for (const pass of fixture.passes) {
      if (pass.sheet !== 'same') sheet = pass.sheet;
      page.runPass(sheet, new Map(), fakeClock());
      if (pass.order) expect(page.orderIds()).toEqual(pass.order);
      for (const [id, pins] of Object.entries(pass.outputs)) {
        const outputs = Object.fromEntries(page.records.get(id)!.outputs);
        if (Object.keys(pins).length === 0) expect(outputs, id).toEqual({});
        for (const [pin, want] of Object.entries(pins)) expect(outputs[pin], `${id}.${pin}`).toBe(want);
      }
      for (const [id, keys] of Object.entries(pass.state ?? {})) for (const [key, want] of Object.entries(keys)) expect(page.records.get(id)!.state[key]).toBe(want);
    }
  });
});

describe('logic runtime: types and writes', () => {
  it('evaluates exactly the engine types of the catalogue, each setting its catalogue outputs', () => {
    expect(runtimeBlockTypes().sort()).toEqual(kBlockTypes.filter((b) => b.engine).map((b) => b.type).sort());
    for (const b of kBlockTypes.filter((x) => x.engine)) {
      const page = new LogicPage();
      page.runPass({ nodes: [{ id: 'n', type: b.type }] }, new Map(), fakeClock());
      expect(page.records.get('n')!.outputs.map(([pin]) => pin).sort(), b.type).toEqual([...b.outputs].sort());
    }
  });

  it('gives the other types no outputs and an untyped write of in1 once per change', () => {
    for (const type of [...kBlockTypes.filter((b) => !b.engine).map((b) => b.type), 'pid', 'and']) {
      const page = new LogicPage();
      const sheet: WireData = {
        nodes: [{ id: 'k', type: 'Constant', config: { value: 4 } }, { id: 'n', type, config: { tagId: ' T9 ' } }],
        connections: [{ id: 'w', fromNode: 'k', fromPin: 'out', toNode: 'n', toPin: 'in1' }],
      };
      expect(page.runPass(sheet, new Map(), fakeClock()), type).toEqual([{ tagId: 'T9', type: '', value: 4 }]);
      expect(page.records.get('n')!.outputs).toEqual([]);
      expect(page.runPass(sheet, new Map(), fakeClock())).toEqual([]);
    }
  });

  it('reads tags, drives points on change and every twentieth pass, and keeps what it drove', () => {
    const runtime = new LogicRuntime(fakeClock());
    const sheet: WireData = {
      nodes: [
        { id: 'ai', type: 'NumericPoint', config: { tagId: 'AI_1' } },
        { id: 'ao', type: 'AnalogWritable', config: { tagId: 'AO_1' } },
        { id: 'va', type: 'NumericPoint', config: { tagId: 'AO_1' } },
      ],
      connections: [{ id: 'w', fromNode: 'ai', fromPin: 'out', toNode: 'ao', toPin: 'in1' }],
    };
    const tags = new Map([['AI_1', 21.5]]);
    expect(runtime.tick('p1', sheet, tags)).toEqual([{ tagGroup: 'GENERIC', tagId: 'AO_1', value: 21.5 }]);
    expect(runtime.getOutputs()).toMatchObject({ ai: { out: 21.5 }, ao: { out: 21.5 } });
    expect(runtime.getVirtualMemory()).toEqual({ AO_1: 21.5 });
    const writes = Array.from({ length: 19 }, () => runtime.tick('p1', sheet, tags).length);
    expect(writes.filter((n) => n > 0)).toHaveLength(1); // the twentieth pass only
    expect(runtime.getOutputs().va).toEqual({ out: 21.5 });
  });
});

describe('logic loop', () => {
  it('runs only for a logged-in user outside edit mode or with live monitoring, with a node', () => {
    const sheet = { p1: { nodes: [{ id: 'n', type: 'Constant' }], connections: [] } };
    const table: Array<[boolean, boolean, boolean, Record<string, unknown>, boolean]> = [
      [true, false, false, sheet, true],
      [false, false, false, sheet, false],
      [true, true, false, sheet, false],
      [true, true, true, sheet, true],
      [true, false, false, { p1: { nodes: [], connections: [] } }, false],
      [true, false, false, {}, false],
    ];
    for (const [loggedIn, isEditMode, liveMonitoring, wireData, want] of table) expect(shouldRunLogic({ loggedIn, isEditMode, liveMonitoring, wireData })).toBe(want);
  });

  it('gives a tag replaced at equal count its own value, never its predecessor\'s', () => {
    const flat = new FlatTagList();
    const first = flat.update({ AI: { t1: { value: 1 }, t2: { value: 2 } } } as never);
    expect(first.map((t) => [t.tag_id, t.group, t.value])).toEqual([['t1', 'AI', 1], ['t2', 'AI', 2]]);
    flat.update({ AI: { t1: { value: 5 }, t2: { value: 6 } } } as never);
    expect(flat.list).toBe(first); // same ids: refreshed in place
    expect(flat.list.map((t) => t.value)).toEqual([5, 6]);
    const replaced = flat.update({ AI: { t1: { value: 5 }, t3: { value: 9 } } } as never);
    expect(tagNumbers(replaced)).toEqual(new Map([['t1', 5], ['t3', 9]]));
  });

  it('passes every sheet over the polled values and drops its writes', () => {
    const loop = new LogicLoop();
    const wireData = {
      p1: { nodes: [{ id: 'ai', type: 'NumericPoint', config: { tagId: 'AI_1' } }, { id: 'ao', type: 'AnalogWritable', config: { tagId: 'AO_1' } }], connections: [{ id: 'w', fromNode: 'ai', fromPin: 'out', toNode: 'ao', toPin: 'in1' }] },
      broken: { nodes: 'x' },
    };
    const result = loop.pass(wireData, { AI: { AI_1: { value: '12.5' } } } as never);
    expect(result.outputs).toEqual({ ai: { out: 12.5 }, ao: { out: 12.5 } });
    expect(result.virtualMemory).toEqual({ AO_1: 12.5 });
  });
});
