// The front end in Chromium against the real application.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { sql, startBackend } from './backend.mjs';
import { launchChromium, loggedInPage } from './chromium.mjs';
import { kArtefacts } from './suite.mjs';
import { recordTakenTags, tookRecord } from './takenTags.mjs';

const kTags = [
  { id: 't_temp', name: 'Supply temp', type: 'modbus_tcp', value: '21.456', scale: 1 },
  { id: 't_flow', name: 'Flow', type: 'modbus_tcp', value: '21.456', scale: 10 },
  { id: 't_expr', name: 'Level', type: 'modbus_tcp', value: '21.456', scale: 10, read_expr: 'x/10' },
  { id: 't_pump', name: 'Pump', type: 'virtual', value: 'ON', scale: 1 },
];

let backend;
let browser;

before(async () => {
  backend = await startBackend({ tags: kTags });
  browser = await launchChromium();
  console.log(`# front end served by the ${backend.servedBy} on port ${backend.webPort}`);
});

after(async () => {
  await browser?.close();
  await backend?.stop();
});

// The values of the first list the page took, by tag id.
const firstTakenValues = (page) =>
  page.evaluate(() => Object.fromEntries(Object.values(window.__testTaken[0]).flatMap((records) => Object.entries(records).map(([id, r]) => [id, r.value]))));

describe('start page', () => {
  it('starts in the main role, monitoring, titled by mode; screenshot kept', async () => {
    const page = await loggedInPage(browser.context);
    await page.goto(backend.baseUrl + 'index.html');
    await page.waitForURL(/#\/monitor\/graphic(\?page=[^#]*)?$/);
    const app = page.locator('.tv-app');
    await page.locator('.tv-tab.active').waitFor();
    assert.equal(await app.getAttribute('data-window'), 'main');
    assert.equal(await app.getAttribute('data-mode'), 'monitoring');
    assert.equal(await page.title(), 'Tavrix (감시모드)');
    await page.locator('.tv-tab.active', { hasText: '통합 감시' }).waitFor();
    mkdirSync(kArtefacts, { recursive: true });
    await page.screenshot({ path: path.join(kArtefacts, 'start-page.png') });
    await page.close();
  });

  const roleCases = [
    { name: 'viewer from the page query', url: 'index.html?viewer=true#/monitor/graphic', attr: 'data-viewer', want: 'true', hash: /#\/monitor\/graphic(\?page=[^#]*)?$/ },
    { name: 'edit mode from the page query', url: 'index.html?mode=edit#/', attr: 'data-mode', want: 'edit', hash: /#\/edit\/graphic(\?page=[^#]*)?$/ },
    { name: 'monitoring session moves an edit path', url: 'index.html#/edit/trend', attr: 'data-mode', want: 'monitoring', hash: /#\/monitor\/trend$/ },
  ];
  for (const c of roleCases) {
    it(`picks its role: ${c.name}`, async () => {
      const page = await loggedInPage(browser.context);
      await page.goto(backend.baseUrl + c.url);
      await page.waitForURL(c.hash);
      // The hash changes before React renders the new route.
      await page.locator(`.tv-app[${c.attr}="${c.want}"]`).waitFor();
      await page.close();
    });
  }

  it('a pop-out window sends an unknown path to the energy view and skips the guard', async () => {
    const page = await loggedInPage(browser.context);
    await page.goto(backend.baseUrl + 'index.html?popout=true&pageId=p1#/nowhere');
    await page.waitForURL(/#\/monitor\/bems$/);
    await page.locator('.tv-app-popout').waitFor();
    await page.close();
  });

  it('without a session the guard goes to the login route', async () => {
    const page = await browser.context.newPage();
    await page.goto(backend.baseUrl + 'index.html#/monitor/graphic');
    await page.waitForURL(/#\/login$/);
    await page.close();
  });
});

describe('tag polling', () => {
  it('polls the whole list from a worker, keeps each value as polled (scaled where a scale applies) and shows a changed value', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token });
    await recordTakenTags(page);
    const polls = [];
    page.on('request', (request) => {
      if (request.url().endsWith('/api/tags?all=true')) polls.push({ request, headers: request.headers() });
    });
    await page.goto(backend.baseUrl + 'index.html#/monitor/graphic');
    await tookRecord(page, 't_temp', '21.456');
    assert.deepEqual(await firstTakenValues(page), { t_temp: '21.456', t_flow: '214.56', t_expr: '21.456', t_pump: 'ON' });

    sql(backend.dbPath, "UPDATE tags SET value = '30.06' WHERE id = 't_temp';");
    await tookRecord(page, 't_temp', '30.06');
    assert.ok(polls.length >= 2, `polls: ${polls.length}`);
    assert.deepEqual(page.workers().map((w) => /dataWorker/.test(w.url())), [true]);
    assert.equal(polls[0].headers['cache-control'], 'no-cache');
    // No device interval is configured, so the period is the floor of 2000 ms (a lower bound,
    // measured from fetch to fetch). The browser's own start times: this process may hear of a
    // request late on a starved machine.
    const starts = polls.map((p) => p.request.timing().startTime);
    for (let i = 1; i < starts.length; i++) assert.ok(starts[i] - starts[i - 1] >= 1900, `gap ${starts[i] - starts[i - 1]}`);
    await page.close();
  });

  it('edit mode fetches once and keeps the store', async () => {
    const page = await loggedInPage(browser.context, { mode: 'edit', token: backend.token });
    await recordTakenTags(page);
    let polls = 0;
    page.on('request', (request) => request.url().endsWith('/api/tags?all=true') && polls++);
    await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
    await tookRecord(page, 't_pump', 'ON');
    // No worker polls in edit mode; a manual refresh is the only other fetch.
    assert.equal(page.workers().length, 0);
    const refreshed = page.waitForResponse((r) => r.url().endsWith('/api/tags?all=true'));
    await page.evaluate(() => window.dispatchEvent(new Event('refresh-tags')));
    await refreshed;
    assert.equal(polls, 2);
    await page.close();
  });
});

describe('notifications and language', () => {
  it('the release notes show once per version and remember that they were seen', async () => {
    const page = await loggedInPage(browser.context);
    await page.addInitScript(() => {
      if (!sessionStorage.getItem('notes_case')) {
        sessionStorage.setItem('notes_case', '1');
        localStorage.removeItem('tavrix_last_seen_release_notes');
      }
    });
    await page.goto(backend.baseUrl + 'index.html#/monitor/graphic');
    const notes = page.getByTestId('release-notes');
    await notes.getByText('Tavrix 업데이트').waitFor();
    await notes.getByRole('button', { name: '확인' }).click();
    await notes.waitFor({ state: 'detached' });
    const version = await page.evaluate(() => localStorage.getItem('tavrix_last_seen_release_notes'));
    assert.match(version, /^\d+\.\d+\.\d+$/);
    await page.reload();
    await page.locator('.tv-app').waitFor();
    assert.equal(await notes.count(), 0);
    await page.close();
  });

  it('a toast from the window event shows its label and stays until closed when its duration is 0', async () => {
    const page = await loggedInPage(browser.context);
    await page.goto(backend.baseUrl + 'index.html#/monitor/graphic');
    await page.locator('.tv-app').waitFor();
    await page.evaluate(() =>
      window.dispatchEvent(new CustomEvent('show-toast', { detail: { type: 'error', message: '통신 실패', detail: 'port 502', duration: 0 } })),
    );
    const toast = page.getByTestId('toast');
    await toast.waitFor();
    assert.equal(await toast.locator('.tv-toast-label').textContent(), '오류');
    assert.equal(await toast.locator('.tv-toast-detail').textContent(), 'port 502');
    await toast.getByRole('button', { name: '닫기' }).click();
    await toast.waitFor({ state: 'detached' });
    // A click on an error toast's message opens the alarm history, which clears the toasts.
    let opened = 0;
    await page.exposeFunction('noteAlarmHistory', () => opened++);
    await page.evaluate(() => window.addEventListener('scada-open-alarm-history', () => window.noteAlarmHistory()));
    await page.evaluate(() =>
      window.dispatchEvent(new CustomEvent('show-toast', { detail: { type: 'error', message: '통신 실패', detail: 'port 502', duration: 0 } })),
    );
    await toast.locator('.tv-toast-message').click();
    await page.getByTestId('alarm-history').waitFor();
    assert.equal(opened, 1);
    await page.close();
  });

  it('the styled alert picks its look from the text and closes with Escape', async () => {
    const page = await loggedInPage(browser.context);
    await page.goto(backend.baseUrl + 'index.html#/monitor/graphic');
    await page.locator('.tv-app').waitFor();
    for (const [text, kind] of [['저장 실패', 'error'], ['저장되었습니다', 'success'], ['중복된 이름', 'warning']]) {
      await page.evaluate((t) => window.alert(t), text);
      const dialog = page.getByTestId('alert-dialog');
      assert.equal(await dialog.locator('.tv-alert').getAttribute('data-kind'), kind);
      await page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'detached' });
    }
    await page.close();
  });

  it('the language dialog switches the visible texts to English and the choice survives a reload', async () => {
    const page = await loggedInPage(browser.context, { mode: 'edit' });
    await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
    await page.locator('.tv-tab', { hasText: '통합 감시' }).waitFor();
    await page.locator('.tv-menu-title', { hasText: '보기(V)' }).click();
    await page.locator('.tv-menu-item', { hasText: '언어설정(L)...' }).click();
    const dialog = page.getByTestId('language-dialog');
    await dialog.getByRole('radio', { name: /English/ }).click();
    await dialog.getByRole('button', { name: '변경' }).click();
    await page.locator('.tv-tab', { hasText: 'Monitoring' }).waitFor();
    assert.equal(await page.locator('.tv-tab').nth(1).textContent(), 'Trend & Report');
    assert.equal(await page.evaluate(() => localStorage.getItem('scada_language')), 'en');
    await page.reload();
    await page.locator('.tv-tab', { hasText: 'Monitoring' }).waitFor();
    await page.evaluate(() => localStorage.setItem('scada_language', 'ko'));
    await page.close();
  });

  it('a theme change in one window reaches another through the storage event', async () => {
    const main = await loggedInPage(browser.context);
    await main.goto(backend.baseUrl + 'index.html#/monitor/graphic');
    await main.locator('.tv-app').waitFor();
    const other = await loggedInPage(browser.context);
    await other.goto(backend.baseUrl + 'index.html?popout=true&pageId=p1#/monitor/graphic');
    await other.locator('.tv-app-popout').waitFor();
    assert.equal(await other.evaluate(() => document.documentElement.getAttribute('data-theme')), 'light');
    await main.evaluate(() => localStorage.setItem('scada_theme', 'dark'));
    await other.waitForFunction(() => document.documentElement.getAttribute('data-theme') === 'dark');
    await main.evaluate(() => localStorage.setItem('scada_theme', 'light'));
    await main.close();
    await other.close();
  });
});
