// Cost of one answer of the tag poller at 10,000 and 100,000 tags, beside a bare JSON.parse of the
// same text in the same run: the whole answer (parse, value rule, merge into the page's list,
// "tags-updated"), and the hand-over from the worker to the page once 10 % of the values changed
// (the message with what changed as JSON text, its parse and the page's merge): what the page's thread pays.
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { target } from './targets.mjs';

const uiDir = path.resolve(import.meta.dirname, '../ui');
const require = createRequire(path.join(uiDir, 'package.json'));
const { build } = await import(pathToFileURL(require.resolve('vite')).href);

const out = mkdtempSync(path.join(tmpdir(), 'tavrix-bench-'));
await build({
  configFile: false,
  logLevel: 'warn',
  build: {
    outDir: out,
    lib: {
      entry: { answerDelta: path.join(uiDir, 'src/polling/answerDelta.ts'), tagValues: path.join(uiDir, 'src/polling/tagValues.ts') },
      formats: ['es'],
    },
    minify: false,
    emptyOutDir: true,
  },
});
const builtFiles = (await import('node:fs')).readdirSync(out);
const load = (name) => import(pathToFileURL(path.join(out, builtFiles.find((f) => f.startsWith(name) && /\.m?js$/.test(f)))).href);
const { TagListMerger, diffAnswers } = await load('answerDelta');
const { applyValueRule } = await load('tagValues');
rmSync(out, { recursive: true, force: true });

// A tag list as GET /api/tags?all=true answers it: grouped by type, 23 columns per row; `shift`
// moves the value of every tenth tag.
function answerText(count, shift = 0) {
  const types = ['modbus_tcp', 'modbus_rtu', 'bacnet', 'virtual'];
  const groups = Object.fromEntries(types.map((t) => [t, {}]));
  for (let i = 0; i < count; i++) {
    const type = types[i % types.length];
    const id = `tag_${i}`;
    groups[type][id] = {
      id, name: `Tag ${i}`, type, alias: null, mobile_expose: false, address: String(40001 + (i % 1000)),
      unit: '°C', scale: i % 3 === 0 ? 10 : 1, deadband: 0, description: `point ${i}`,
      value: i % 17 === 0 ? 'ON' : String((i * 0.731 + (i % 10 === 0 ? shift : 0)) % 1000), comment: null, range_min: '0', range_max: '100',
      off_label: 'OFF', on_label: 'ON', priority: '16', ai_anomaly: false, data_type: 'Float32',
      comm_port: 'COM1', read_expr: i % 5 === 0 ? 'x/10' : null, write_expr: null, bems_category: null,
    };
  }
  return JSON.stringify(groups);
}

let events = 0;
const pageTarget = new EventTarget();
pageTarget.addEventListener('tags-updated', () => events++);

function median(samples) {
  const s = [...samples].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

// Interleaved rounds, so both sides see the same machine load.
function measure(count, rounds) {
  const text = answerText(count);
  const changedText = answerText(count, 0.5);
  const valueRule = applyValueRule;
  const locks = () => ({ tag_1: { value: 5, expiresAt: Date.now() + 60_000 } });
  const bare = [];
  const whole = [];
  const handOver = [];
  let changedCount = 0;
  for (let r = 0; r < rounds + 2; r++) {
    let t = performance.now();
    JSON.parse(text);
    const b = performance.now() - t;

    const store = { locks: locks() };
    const merger = new TagListMerger();
    t = performance.now();
    merger.acceptFull(store, valueRule(JSON.parse(text)), Date.now());
    pageTarget.dispatchEvent(new Event('tags-updated'));
    const w = performance.now() - t;

    // The worker's side, not timed: the next answer compared with the one before.
    const delta = diffAnswers(valueRule(JSON.parse(text)), valueRule(JSON.parse(changedText)));
    changedCount = Object.values(delta.changed).reduce((n, g) => n + Object.keys(g).length, 0);
    const message = JSON.stringify(delta);
    t = performance.now();
    merger.acceptDelta(store, JSON.parse(structuredClone(message)), Date.now());
    pageTarget.dispatchEvent(new Event('tags-updated'));
    const h = performance.now() - t;
    if (r >= 2) {
      bare.push(b);
      whole.push(w);
      handOver.push(h);
    }
  }
  return { bytes: text.length, bare: median(bare), whole: median(whole), handOver: median(handOver), changedCount };
}

for (const [count, rounds] of [[10_000, 15], [100_000, 7]]) {
  const m = measure(count, rounds);
  target(
    `tag poller answer, ${count} tags (${(m.bytes / 1e6).toFixed(1)} MB): ` +
      `whole answer ${m.whole.toFixed(1)} ms vs bare JSON.parse ${m.bare.toFixed(1)} ms = ${(m.whole / m.bare).toFixed(2)}x`,
    m.whole / m.bare,
    2,
  );
  target(
    `  worker-to-page hand-over, ${m.changedCount} records changed: ${m.handOver.toFixed(1)} ms = ${(m.handOver / m.bare).toFixed(2)}x the bare parse`,
    m.handOver / m.bare,
    0.2,
  );
}
if (events === 0) throw new Error('no tags-updated event was dispatched');
