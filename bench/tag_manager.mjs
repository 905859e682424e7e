// The tag manager's table at 100,000 tags on "전체태그", in headless Chromium, beside a bare
// @tanstack/react-virtual list of the same answer with the same columns, in the same run:
// first paint (click on the node to its rows drawn; each side draws from the answer of
// GET /api/tags?all=true it holds, as the manager does on a node change) and the frame times of
// a scroll from top to bottom that spans a silent reload (the bare list reads the whole list again
// every 3 s; the manager asks the list's version and reads nothing more while it is the same).
// Frames are not held to the display's rate, so a frame's time is its work.
import { openBenchPage } from './browserBench.mjs';
import { target } from './targets.mjs';

const kTags = 100_000;
const kRounds = 3;
const kScrollMs = 6000;

// GET /api/tags?all=true as the back end answers it: grouped by type, ids in text order, every
// column of the tag table.
function answerText(count) {
  const kinds = [['AI', 'analog_input'], ['AO', 'analog_output'], ['BI', 'digital_input'], ['BO', 'digital_output'], ['AD', 'analog_virtual'],
    ['BD', 'digital_virtual'], ['VA', 'analog_virtual'], ['VD', 'digital_virtual'], ['SV', 'string_virtual']];
  const groups = Object.fromEntries(kinds.map(([type]) => [type, []]));
  for (let i = 0; i < count; i++) {
    const [type, prefix] = kinds[i % kinds.length];
    const id = `${prefix}_${i + 1}`;
    groups[type].push([id, {
      id, name: `태그 ${i + 1}`, type, alias: null, mobile_expose: 1, address: type.startsWith('A') || type.startsWith('B') ? String(40001 + (i % 5000)) : `${type}:virtual`,
      unit: '°C', scale: i % 3 === 0 ? 0.1 : 1, deadband: 0, description: `point ${i}`, value: String((i * 0.731) % 1000), comment: null,
      range_min: '0', range_max: '100', off_label: 'OFF', on_label: 'ON', priority: '16', ai_anomaly: 0, data_type: 'Int16',
      comm_port: null, read_expr: null, write_expr: null, bems_category: null,
    }]);
  }
  const out = {};
  for (const [type, list] of Object.entries(groups)) out[type] = Object.fromEntries(list.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0)));
  return JSON.stringify(out);
}

// Bare imports of the page resolve from ui/, where the packages are.

const answer = Buffer.from(answerText(kTags));
const { context, origin, close } = await openBenchPage('tag_manager', { viewport: { width: 1280, height: 800 } }, (url, res) => {
  if (url.pathname === '/api/tag-list/version') {
    // The list never changes here: the manager's silent reloads ask only this.
    res.writeHead(200, { 'Content-Type': 'application/json' });
    res.end('{"version":"bench"}');
    return true;
  }
  if (url.pathname !== '/api/tags') return false;
  res.writeHead(200, { 'Content-Type': 'application/json' });
  res.end(answer);
  return true;
});

// Every fetch of the tag list, with when it started and when its answer was read.
function instrument() {
  window.__fetches = [];
  const plain = window.fetch.bind(window);
  window.fetch = async (...args) => {
    const entry = { start: performance.now(), end: null };
    window.__fetches.push(entry);
    const reply = await plain(...args);
    const text = reply.text.bind(reply);
    reply.text = async () => {
      const value = await text();
      entry.end = performance.now();
      return value;
    };
    return reply;
  };
  // The manager opens on an empty group, so that "전체태그" is a click away.
  sessionStorage.setItem('scada_tag_last_selected_device_tcp', 'group_SV');
}

async function firstPaint(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const drawn = () => document.querySelector('[data-testid="tag-rows"] [data-key]');
        const t0 = performance.now();
        const watch = new MutationObserver(() => {
          if (!drawn()) return;
          watch.disconnect();
          // The frame that holds the rows is painted once a task after its animation frame runs.
          requestAnimationFrame(() => setTimeout(() => resolve({ ms: performance.now() - t0 })));
        });
        watch.observe(document.body, { childList: true, subtree: true });
        document.querySelector('[data-node="all"]').click();
      }),
  );
}

async function scroll(page, durationMs) {
  return page.evaluate(
    (durationMs) =>
      new Promise((resolve) => {
        const el = document.querySelector('[data-testid="tag-rows"]');
        const max = el.scrollHeight - el.clientHeight;
        const frames = [];
        const start = performance.now();
        let last = start;
        const step = () => {
          const now = performance.now();
          frames.push(now - last);
          last = now;
          const progress = Math.min(1, (now - start) / durationMs);
          el.scrollTop = progress * max;
          if (progress < 1) requestAnimationFrame(step);
          else {
            const end = performance.now();
            const reloads = window.__fetches.filter((f) => f.start >= start && f.end !== null && f.end <= end).length;
            resolve({ frames: frames.slice(1), reloads, atBottom: el.scrollTop >= max - 1, lastKey: [...el.querySelectorAll('[data-key]')].at(-1)?.getAttribute('data-key') });
          }
        };
        requestAnimationFrame(step);
      }),
    durationMs,
  );
}

function percentile(samples, p) {
  const s = [...samples].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
}
const median = (samples) => percentile(samples, 50);

async function run(side, mode) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error(`${side} page error: ${e.message}`));
  page.on('console', (m) => m.type() === 'error' && console.error(`${side} console: ${m.text()}`));
  await page.addInitScript(instrument);
  await page.goto(`${origin}/page.html?side=${side}&mode=${mode}`);
  await page.locator('[data-node="all"]').waitFor();
  if (side === 'manager') {
    // Opened on an empty group, the manager loads at once and then silently: click just after a
    // silent load, so that no reading of the answer runs into the first paint.
    await page.waitForFunction(() => window.__fetches.length > 0 && window.__fetches.every((f) => f.end !== null), null, { timeout: 60000 });
    const seen = await page.evaluate(() => window.__fetches.length);
    await page.waitForFunction((seen) => window.__fetches.length > seen && window.__fetches.every((f) => f.end !== null), seen, { timeout: 60000 });
  } else {
    await page.waitForFunction(() => window.__fetches.length > 0 && window.__fetches.every((f) => f.end !== null), null, { timeout: 60000 });
  }
  const paint = await firstPaint(page);
  await page.evaluate(() => new Promise((r) => setTimeout(r, 300)));
  const s = await scroll(page, kScrollMs);
  if (s.reloads === 0) throw new Error(`${side}: the scroll spanned no reload`);
  if (!s.atBottom) throw new Error(`${side}: the scroll did not reach the bottom`);
  await page.close();
  return { paint: paint.ms, p95: percentile(s.frames, 95), frames: s.frames.length, reloads: s.reloads, lastKey: s.lastKey };
}

try {
  for (const mode of ['view', 'edit']) {
    const results = { manager: [], bare: [] };
    for (let r = 0; r < kRounds; r++) for (const side of ['manager', 'bare']) results[side].push(await run(side, mode));
    const m = (side, field) => median(results[side].map((x) => x[field]));
    const paintRatio = m('manager', 'paint') / m('bare', 'paint');
    const p95Ratio = m('manager', 'p95') / m('bare', 'p95');
    const label = mode === 'edit' ? 'edit mode' : 'monitoring mode';
    console.log(`tag manager, ${kTags} tags on "전체태그" (${label}, median of ${kRounds}):`);
    target(`  first paint: ${m('manager', 'paint').toFixed(0)} ms vs bare @tanstack/react-virtual list ${m('bare', 'paint').toFixed(0)} ms = ${paintRatio.toFixed(2)}x`, paintRatio, 2);
    target(
      `  scroll top to bottom, p95 frame: ${m('manager', 'p95').toFixed(1)} ms vs bare ${m('bare', 'p95').toFixed(1)} ms = ${p95Ratio.toFixed(2)}x`,
      p95Ratio,
      1.5,
      'x',
      `; frames ${m('manager', 'frames')} vs ${m('bare', 'frames')}, reloads during the scroll ${m('manager', 'reloads')} vs ${m('bare', 'reloads')}`,
    );
  }
} finally {
  await close();
}
