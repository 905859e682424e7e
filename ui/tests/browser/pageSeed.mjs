// What the browser cases of pages and symbols share: a check polled until it holds, a page
// seeded into the back end's project, the application opened on it, a tag written as an
// operator would write it.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';

import { loggedInPage } from './chromium.mjs';
import { deadline, kHangMs } from './deadline.mjs';

// what: a text, or a function giving it when the wait has failed. boundMs may only lengthen the
// common bound (a short one would fail a slow machine).
export async function until(check, what, boundMs = kHangMs) {
  const end = Date.now() + deadline(Math.max(boundMs, kHangMs));
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${typeof what === 'function' ? what() : what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Pauses an installed page clock a little ahead of the page's now. The clock runs on until the
// pause lands, so on a loaded machine the time read may be gone by then: read it again.
export async function pauseClock(page, aheadMs = 200) {
  return until(async () => {
    const at = (await page.evaluate(() => Date.now())) + aheadMs;
    try {
      await page.clock.pauseAt(at);
      return at;
    } catch (e) {
      if (!/past/.test(String(e))) throw e;
      return 0;
    }
  }, 'the paused page clock');
}

// The project's pages, the first one active and the start page.
export function seedPages(backend, pages) {
  writeFileSync(path.join(backend.home, 'pages.spg'), JSON.stringify(pages));
  writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId: pages[0].id, startupPageId: pages[0].id }));
}

// Logged in, in the theme, on the graphic screen, once the page is drawn.
export async function openPage(browser, backend, { pageId, mode, theme, beforeGo, renderWorker }) {
  const page = await loggedInPage(browser.context, { token: backend.token, mode: mode === 'edit' ? 'edit' : 'monitoring', renderWorker });
  if (theme) await page.addInitScript((t) => localStorage.setItem('scada_theme', t), theme);
  await beforeGo?.(page);
  await page.goto(`${backend.baseUrl}index.html#/${mode === 'edit' ? 'edit' : 'monitor'}/graphic`);
  await page.locator(`[data-testid="active-page"][data-rendered-page="${pageId}"]`).waitFor();
  return page;
}

// Through the back end's control route on the loopback API.
export async function controlTag(backend, type, id, value) {
  const reply = await fetch(`http://127.0.0.1:${backend.apiPort}/api/control`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${backend.token}`, 'X-User-Id': 'admin' },
    body: JSON.stringify({ type, id, value }),
  });
  assert.equal(reply.status, 200, `control ${id}: ${await reply.text()}`);
}

// Resolves once the page has drawn `count` animation frames from now.
export async function animationFrames(page, count = 2) {
  await page.waitForFunction(
    (n) => new Promise((resolve) => {
      let left = n;
      const step = () => (--left <= 0 ? resolve(true) : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }),
    count,
  );
}

// Resolves once the page has taken `count` more poll answers into its tag store and drawn after
// the last: a value the polls could overwrite has had the chance by then.
export async function pollAnswers(page, count = 1) {
  const start = await page.evaluate(() => {
    if (window.__testPollAnswers === undefined) {
      window.__testPollAnswers = 0;
      window.addEventListener('tags-updated', () => (window.__testPollAnswers += 1));
    }
    return window.__testPollAnswers;
  });
  await page.waitForFunction((n) => window.__testPollAnswers >= n, start + count);
  await animationFrames(page);
}

// Resolves once the page's 'request' listeners have seen every request the page made before the
// call: a request of its own sent after them comes through the same stream behind them.
let marks = 0;
export async function requestsSeen(page) {
  const mark = `/__requests-seen-${++marks}`;
  const seen = page.waitForRequest((r) => new URL(r.url()).pathname === mark);
  await page.evaluate((url) => void fetch(url).catch(() => undefined), mark);
  await seen;
}

// An entry of the frame's menu bar by its id, its menu opened by its title.
export async function menu(page, title, id) {
  await page.locator('.tv-menu-title', { hasText: title }).click();
  await page.locator(`.tv-menu-items [data-id="${id}"]`).click();
}
