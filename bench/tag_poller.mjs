// Cost of one answer of the tag poller at 10,000 and 100,000 tags: parse, value rule, lock
// overlay, store update and the "tags-updated" event, beside a bare JSON.parse of the same text
// in the same run. The hand-over from the worker to the page (a structured clone) is printed on
// its own line: it is the price of keeping the fetch off the page's thread.
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const uiDir = path.resolve(import.meta.dirname, '../ui');
const require = createRequire(path.join(uiDir, 'package.json'));
const { build } = await import(pathToFileURL(require.resolve('vite')).href);

const out = mkdtempSync(path.join(tmpdir(), 'tavrix-bench-'));
await build({
  configFile: false,
  logLevel: 'warn',
  build: {
    outDir: out,
    lib: { entry: path.join(uiDir, 'src/polling/tagValues.ts'), formats: ['es'], fileName: 'tagValues' },
    minify: false,
    emptyOutDir: true,
  },
});
const built = (await import('node:fs')).readdirSync(out).find((f) => f.startsWith('tagValues'));
const rules = await import(pathToFileURL(path.join(out, built)).href);
rmSync(out, { recursive: true, force: true });

// A tag list as GET /api/tags?all=true answers it: grouped by type, 23 columns per row.
function answerText(count) {
  const types = ['modbus_tcp', 'modbus_rtu', 'bacnet', 'virtual'];
  const groups = Object.fromEntries(types.map((t) => [t, {}]));
  for (let i = 0; i < count; i++) {
    const type = types[i % types.length];
    const id = `tag_${i}`;
    groups[type][id] = {
      id, name: `Tag ${i}`, type, alias: null, mobile_expose: false, address: String(40001 + (i % 1000)),
      unit: '°C', scale: i % 3 === 0 ? 10 : 1, deadband: 0, description: `point ${i}`,
      value: i % 17 === 0 ? 'ON' : String((i * 0.731) % 1000), comment: null, range_min: '0', range_max: '100',
      off_label: 'OFF', on_label: 'ON', priority: '16', ai_anomaly: false, data_type: 'Float32',
      comm_port: 'COM1', read_expr: i % 5 === 0 ? 'x/10' : null, write_expr: null, bems_category: null,
    };
  }
  return JSON.stringify(groups);
}

const store = {};
let events = 0;
const target = new EventTarget();
target.addEventListener('tags-updated', () => events++);

function pollerAnswer(text) {
  const answer = rules.applyValueRule(JSON.parse(text));
  rules.acceptAnswer(store, answer, Date.now());
  target.dispatchEvent(new Event('tags-updated'));
  return answer;
}

function median(samples) {
  const s = [...samples].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

// Interleaved rounds, so both sides see the same machine load.
function measure(count, rounds) {
  const text = answerText(count);
  const parsed = JSON.parse(text);
  store.__SCADA_CONTROL_LOCKS__ = { tag_1: { value: 5, expiresAt: Date.now() + 60_000 } };
  const bare = [];
  const poller = [];
  const clone = [];
  for (let r = 0; r < rounds + 2; r++) {
    let t = performance.now();
    JSON.parse(text);
    const b = performance.now() - t;
    t = performance.now();
    pollerAnswer(text);
    const p = performance.now() - t;
    t = performance.now();
    structuredClone(parsed);
    const c = performance.now() - t;
    if (r >= 2) {
      bare.push(b);
      poller.push(p);
      clone.push(c);
    }
  }
  return { bytes: text.length, bare: median(bare), poller: median(poller), clone: median(clone) };
}

for (const [count, rounds] of [[10_000, 15], [100_000, 7]]) {
  const m = measure(count, rounds);
  console.log(
    `tag poller answer, ${count} tags (${(m.bytes / 1e6).toFixed(1)} MB): ` +
      `${m.poller.toFixed(1)} ms per answer vs bare JSON.parse ${m.bare.toFixed(1)} ms = ${(m.poller / m.bare).toFixed(2)}x (target <= 2x)`,
  );
  console.log(`  worker-to-page hand-over (structured clone): ${m.clone.toFixed(1)} ms = ${(m.clone / m.bare).toFixed(2)}x the bare parse`);
}
if (events === 0) throw new Error('no tags-updated event was dispatched');
