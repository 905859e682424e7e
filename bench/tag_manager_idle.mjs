// The tag manager of the running application, open and idle in edit mode over 10,000 tags, in
// headless Chromium against the built back end (its own HOME and ports): every page-thread task
// over 50 ms during 60 s, and the tag list requests it made, beside the same 60 s of the edit
// screen with the manager closed. Nothing is done meanwhile, so every long task is work the user
// did not ask for. Then the same with one tag's value changing every 2 s, the manager open and
// closed: each change is read, compared off the page thread and handed over as what changed.
import { launchChromium, loggedInPage } from '../ui/tests/browser/chromium.mjs';
import { sql, startBackend } from '../ui/tests/browser/backend.mjs';
import { target } from './targets.mjs';

const kTags = 10_000;
const kIdleMs = Number(process.env.TAVRIX_BENCH_IDLE_MS ?? 60_000);

function watchLongTasks() {
  window.__long = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.__long.push(e.duration);
  }).observe({ type: 'longtask', buffered: false });
}

// With change set, one tag's value changes every 2 s meanwhile, as a live plant's would: each
// change is read, compared and handed over as it comes.
async function idle(page, change = undefined) {
  const lists = [];
  const onRequest = (r) => new URL(r.url()).pathname.endsWith('/api/tags') && lists.push(r.url());
  page.on('request', onRequest);
  await page.evaluate(watchLongTasks);
  const end = Date.now() + kIdleMs;
  while (Date.now() < end) {
    if (change) change();
    await page.waitForTimeout(Math.min(change ? 2000 : kIdleMs, Math.max(0, end - Date.now())));
  }
  page.off('request', onRequest);
  const long = await page.evaluate(() => window.__long);
  return { count: long.length, longest: long.length ? Math.max(...long) : 0, blocked: long.reduce((a, b) => a + b, 0), lists: lists.length };
}

// Every call a value never held before.
let changes = 0;
const changeValues = () => {
  changes += 1;
  sql(backend.dbPath, `UPDATE tags SET value = '${1000 + changes}' WHERE id = 'ai_${1 + (changes % kTags)}';`);
};

const backend = await startBackend();
const browser = await launchChromium();
try {
  sql(
    backend.dbPath,
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${kTags})
     INSERT INTO tags (id, name, type, address, value, data_type, comm_port)
     SELECT 'ai_' || i, 'Analogue ' || i, 'AI', CAST(30000 + i AS TEXT), CAST(i % 100 AS TEXT), 'Int16', 'COM1' FROM n;`,
  );
  const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
  await page.goto(`${backend.baseUrl}index.html#/edit/graphic`);
  await page.getByTestId('active-page').waitFor();
  const closed = await idle(page);
  const closedChanging = await idle(page, changeValues);

  await page.locator('.tv-menu-title', { hasText: '도구(T)' }).click();
  await page.locator('.tv-menu-item', { hasText: '태그 관리(T)...' }).click();
  const manager = page.getByTestId('tag-manager');
  await manager.waitFor();
  await manager.locator('[data-testid="tag-rows"] [data-key]').first().waitFor();
  const open = await idle(page);
  const changing = await idle(page, changeValues);

  console.log(`tag manager open and idle ${kIdleMs / 1000} s in edit mode, ${kTags} tags, in the running application:`);
  console.log(`  manager closed (baseline): ${closed.count} tasks over 50 ms (${closed.blocked.toFixed(0)} ms blocked, longest ${closed.longest.toFixed(0)} ms), ${closed.lists} tag list reads`);
  console.log(`  manager closed, one value changing every 2 s (baseline): ${closedChanging.count} tasks over 50 ms (${closedChanging.blocked.toFixed(0)} ms blocked, longest ${closedChanging.longest.toFixed(0)} ms), ${closedChanging.lists} tag list reads`);
  target(
    `  manager open: ${open.count} tasks over 50 ms (${open.blocked.toFixed(0)} ms blocked), ${open.lists} tag list reads; longest task ${open.longest.toFixed(0)} ms`,
    open.longest,
    50,
    ' ms',
  );
  // Work the user asked for (the list changed), so a figure beside the target, not one of its own.
  console.log(
    `  manager open, one value changing every 2 s: ${changing.count} tasks over 50 ms (${changing.blocked.toFixed(0)} ms blocked), ${changing.lists} tag list reads; longest task ${changing.longest.toFixed(0)} ms`,
  );
} finally {
  await browser.close();
  await backend.stop();
}
