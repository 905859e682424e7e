// The alarm screens in Chromium against the real application. In the browser road: the rules
// of the served project are checked for display, two pages of one origin follow each other's
// acknowledgements, each acknowledgement is stored, and nothing is pushed. With a stand-in
// desktop bridge on the alarm host's own page: a rule saved in the editor is the file the engine
// raises, its history row is acknowledged once and ended by the engine, and every time is shown
// as the engine wrote it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { sql, staticServer } from './backend.mjs';
import { loggedInPage } from './chromium.mjs';
import { deadline } from './deadline.mjs';
import { buildHarness } from './harness/build.mjs';
import { seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite } from './suite.mjs';

const kTags = [
  { id: 'T1', name: 'Boiler Temp', type: 'AI', address: 'AI:virtual', value: '10' },
  { id: 'T2', name: 'Chiller Temp', type: 'AI', address: 'AI:virtual', value: '10' },
];

let backend;
let browser;
let relay;
let pushes = 0;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags, allowControl: true }));
  // A push relay on loopback that counts what reaches it.
  relay = http.createServer((req, res) => {
    pushes++;
    req.resume();
    res.end('{}');
  });
  await new Promise((r) => relay.listen(0, '127.0.0.1', r));
});

after(async () => {
  await browser?.close();
  relay?.close();
  await backend?.stop();
});

async function feedback(id, value) {
  const reply = await fetch(`http://127.0.0.1:${backend.apiPort}/api/control-feedback`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${backend.token}`, 'X-User-Id': 'admin' },
    body: JSON.stringify({ type: 'AI', id, value }),
  });
  assert.equal(reply.status, 200, `control-feedback ${id}: ${await reply.text()}`);
}

const rows = () => JSON.parse(execFileSync('sqlite3', ['-json', '-cmd', `.timeout ${deadline()}`, backend.dbPath, 'SELECT * FROM alarm_history ORDER BY id'], { encoding: 'utf8' }) || '[]');

const shoot = (page, name) => page.screenshot({ path: path.join(kArtefacts, name) });

describe('alarms in a browser', () => {
  it('two pages of one origin follow each other’s acks; each ack is stored, nothing is pushed', async () => {
    seedPages(backend, [{ id: 'page_1', name: 'Main', components: [] }]);
    const rule = (id, name, condition, threshold, message = `${name} 발생`) => ({
      id,
      name,
      tagName: 'T2',
      condition,
      threshold,
      severity: '위험',
      message,
      enabled: true,
      sound: 'beep',
      customSoundName: '',
      customSoundData: '',
      soundDuration: 1,
    });
    const ruleText = JSON.stringify([rule('alarm_1', 'Chiller high', '>', 30), rule('alarm_2', 'Chiller very high', '>=', 40, '=Chiller very high 발생')]);
    writeFileSync(path.join(backend.home, 'alarms.alrm'), ruleText);
    // The same rules in the project folder the engine follows, so that it writes their rows.
    const engineFolder = path.join(backend.home, '.local/share/com.tavrix.scada/projects/default_project');
    mkdirSync(engineFolder, { recursive: true });
    writeFileSync(path.join(engineFolder, 'alarms.alrm'), ruleText);
    const open = async ({ record = false } = {}) => {
      const page = await loggedInPage(browser.context, { token: backend.token });
      if (record) await recordRaises(page);
      await page.addInitScript((url) => {
        localStorage.setItem('scada_mobile_server_running', 'true');
        localStorage.setItem('scada_push_relay_url', url);
        localStorage.setItem('scada_push_topic', 'plant');
      }, `http://127.0.0.1:${relay.address().port}/push`);
      await page.goto(`${backend.baseUrl}index.html#/monitor/graphic`);
      await page.locator('.tv-app[data-mode="monitoring"]').waitFor();
      return page;
    };
    const a = await open({ record: true });
    const b = await open();
    await feedback('T2', 50);
    await until(() => rows().filter((r) => r.tag_id === 'T2' && r.status === 'Active').length === 2, 'the engine’s rows', 20000);
    for (const page of [a, b]) {
      await until(async () => (await page.getByTestId('alarm-ticker-item').count()) === 2, 'both alarms in the ticker');
      const time = await page.getByTestId('alarm-ticker-time').first().textContent();
      assert.match(time, /^\(\d{2}:\d{2}:\d{2}\)$/);
    }
    // Raised by the answer of the poll that first carried the value, not at a later check.
    assert.deepEqual(await a.evaluate(() => window.__raises), [{ message: '🚨 경보 발생: Chiller high 발생', withAnswer: true }]);
    // The toast opens the history.
    await a.getByText('🚨 경보 발생: Chiller high 발생').click();
    await a.getByTestId('alarm-history').waitFor();
    await b.evaluate(() => window.dispatchEvent(new Event('scada-open-alarm-history')));
    await b.getByTestId('alarm-history').waitFor();
    const unacked = (page) => page.getByTestId('alarm-unacked-count').textContent();
    assert.equal(await unacked(a), '미확인 2');
    await a.getByTestId('alarm-row').filter({ hasText: 'Chiller high 발생' }).getByTestId('alarm-row-ack').click();
    await until(async () => (await unacked(b)) === '미확인 1', 'the ack of page A in page B');
    await b.getByTestId('alarm-row').filter({ hasText: 'Chiller very high' }).getByTestId('alarm-row-ack').click();
    await until(async () => (await unacked(a)) === '미확인 0', 'the ack of page B in page A');
    // Acknowledged: the alarm toast and the banner go, in both pages.
    for (const page of [a, b]) {
      await page.getByText('🚨 경보 발생:').waitFor({ state: 'detached' });
      await page.getByTestId('alarm-ticker').waitFor({ state: 'detached' });
    }
    await shoot(a, 'alarm-history-browser.png');
    // The browser pushes nothing; its acknowledgements are stored on the engine's rows.
    assert.equal(pushes, 0);
    await until(() => {
      const open = rows().filter((r) => r.tag_id === 'T2' && r.status === 'Active');
      return open.length === 2 && open.every((r) => r.ack === 1);
    }, 'both engine rows acknowledged');
    await a.keyboard.press('Escape');
    // A browser writes no project file: the editor shows the served rules read-only.
    await a.locator('.tv-menu-title', { hasText: '경보(A)' }).click();
    await a.getByText('경보 설정(S)... (읽기전용)').click();
    const editor = a.getByTestId('alarm-rule-editor');
    const note = editor.getByTestId('read-only-note');
    await note.waitFor();
    assert.deepEqual(await note.locator('span').allTextContents(), ['읽기 전용', '브라우저에서는 저장할 수 없습니다 — 데스크톱 창에서 편집하세요.']);
    assert.equal(await editor.getByTestId('alarm-entry').count(), 2);
    assert.equal(await editor.getByTestId('alarm-add').isDisabled(), true);
    assert.equal(await editor.getByTestId('alarm-name').isDisabled(), true);
    assert.equal(await editor.getByTestId('alarm-apply').count(), 0);
    // Its CSV is safe to open in a spreadsheet: a message that would be taken for a formula is
    // written after an apostrophe.
    const [file] = await Promise.all([a.waitForEvent('download'), editor.getByTestId('alarm-export').click()]);
    const csv = readFileSync(await file.path(), 'utf8').slice(1).split('\n');
    assert.equal(csv.find((line) => line.startsWith('alarm_2,')), `alarm_2,"Chiller very high",T2,>=,40,위험,"'=Chiller very high 발생",true,beep,1`);
    await a.keyboard.press('Escape');
    await editor.waitFor({ state: 'detached' });
    await feedback('T2', 10);
    await a.getByText('✅ 경보 해제:').first().waitFor();
    await until(() => rows().filter((r) => r.tag_id === 'T2').every((r) => r.status === 'Cleared' && r.end_time), 'the engine ends its rows', 20000);
    await a.close();
    await b.close();
  });

  it('in English the alarm toast, the banner and the history say it in English, and go when acknowledged', async () => {
    seedPages(backend, [{ id: 'page_1', name: 'Main', components: [] }]);
    const rule = { ...englishRule, id: 'alarm_en', name: 'Chiller high', tagName: 'T2', condition: '>', threshold: 30, message: 'Chiller too warm' };
    writeFileSync(path.join(backend.home, 'alarms.alrm'), JSON.stringify([rule]));
    const page = await loggedInPage(browser.context, { token: backend.token, lang: 'en' });
    await recordRaises(page);
    await page.goto(`${backend.baseUrl}index.html#/monitor/graphic`);
    await page.locator('.tv-app[data-mode="monitoring"]').waitFor();
    await feedback('T2', 50);
    const toast = page.getByTestId('toast').filter({ hasText: '🚨 Alarm raised: Chiller too warm' });
    await toast.waitFor();
    assert.equal(await toast.locator('.tv-toast-label').textContent(), 'Critical alarm');
    assert.deepEqual(await page.evaluate(() => window.__raises), [{ message: '🚨 Alarm raised: Chiller too warm', withAnswer: true }]);
    const ticker = page.getByTestId('alarm-ticker');
    assert.match(await ticker.textContent(), /^ Live alarmsDangerT2Chiller too warm\(\d{2}:\d{2}:\d{2}\)/);
    await toast.click();
    const history = page.getByTestId('alarm-history');
    await history.waitFor();
    const row = history.getByTestId('alarm-row').first();
    assert.doesNotMatch(await row.textContent(), /[\uAC00-\uD7A3]/);
    await shoot(page, 'alarm-history-english.png');
    await row.getByTestId('alarm-row-ack').click();
    await ticker.waitFor({ state: 'detached' });
    await toast.waitFor({ state: 'detached' });
    await page.keyboard.press('Escape');
    await feedback('T2', 10);
    await page.getByTestId('toast').filter({ hasText: '✅ Alarm cleared: Chiller too warm' }).waitFor();
    await page.close();
  });
});

const englishRule = { severity: '위험', enabled: true, sound: 'none', customSoundName: '', customSoundData: '', soundDuration: 1 };

// Records each alarm toast and whether it was raised while the poll's answer that carries T2
// above 30 was being handed out. The poller's worker is watched from its construction, so this
// listener reads each answer before the page takes it; the "tags-updated" listener, added before
// the page's own scripts, is the window's first, so it runs before the alarm check does.
async function recordRaises(page) {
  await page.addInitScript(() => {
    window.__raises = [];
    let carries = false;
    let withAnswer = false;
    const NativeWorker = window.Worker;
    window.Worker = class extends NativeWorker {
      constructor(url, options) {
        super(url, options);
        if (options?.name !== 'dataWorker') return;
        this.addEventListener('message', (event) => {
          const { type, payload } = event.data ?? {};
          const tags = type === 'data' ? JSON.parse(payload) : type === 'delta' ? JSON.parse(payload).changed : {};
          const t2 = tags?.AI?.T2;
          carries = Number(t2?.value ?? t2?.val) > 30;
        });
      }
    };
    window.addEventListener('tags-updated', () => {
      withAnswer = carries;
      carries = false;
      queueMicrotask(() => (withAnswer = false));
    });
    window.addEventListener('show-toast', (event) => {
      if (event.detail?.key?.startsWith('alarm:') && !event.detail.key.endsWith(':cleared')) window.__raises.push({ message: event.detail.message, withAnswer });
    });
  });
}

describe('alarms with the desktop bridge', () => {
  let out;
  let served;
  const folder = () => path.join(backend.home, 'desktop_project');
  // A moment as the application writes it: its local "YYYY-MM-DD HH:MM:SS" (it runs in this zone).
  const pad = (n) => String(n).padStart(2, '0');
  const localText = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`;

  before(async () => {
    out = await buildHarness('alarms', { root: 'alarms' });
    served = await staticServer(out, backend.apiPort);
    mkdirSync(folder(), { recursive: true });
    // The engine follows the project the shell records.
    writeFileSync(path.join(backend.home, '.local/share/com.tavrix.scada/.last_project'), folder());
  });
  after(() => {
    served?.server.close();
    if (out) rmSync(out, { recursive: true, force: true });
  });

  // The shell's part: project files in the folder, history commands on the project database.
  async function bridgedPage(label, view) {
    const page = await browser.context.newPage();
    const calls = [];
    await page.exposeFunction('__alarmBridge', (command, args) => {
      calls.push({ command, args });
      switch (command) {
        case 'write_project_file':
          writeFileSync(path.join(args.projectPath, args.filename), args.dataString);
          return true;
        case 'read_project_file':
          try {
            return readFileSync(path.join(args.projectPath, args.filename), 'utf8');
          } catch {
            return null;
          }
        case 'get_alarm_history_logs':
          return rows()
            .reverse()
            .slice(args.offset, args.offset + args.limit)
            .map((r) => ({ ...r, end_time: r.end_time ?? '', ack: r.ack === 1 }));
        case 'ack_alarm':
          sql(backend.dbPath, `UPDATE alarm_history SET ack = 1 WHERE id = ${Number(args.id)}`);
          return null;
        case 'ack_all_alarms':
          sql(backend.dbPath, 'UPDATE alarm_history SET ack = 1 WHERE ack = 0');
          return null;
        case 'update_alarm_clear_time':
          sql(backend.dbPath, `UPDATE alarm_history SET end_time = datetime('now', 'localtime'), status = 'Cleared' WHERE tag_id = '${String(args.tagId).replaceAll("'", "''")}' AND status = 'Active'`);
          return null;
        default:
          return null;
      }
    });
    await page.addInitScript(
      ({ label, token }) => {
        sessionStorage.setItem('scada_session_token', token);
        window.__listeners = {};
        const quiet = async () => undefined;
        window.__TAVRIX__ = {
          apiBase: `${location.origin}/api`,
          core: { invoke: (command, args) => window.__alarmBridge(command, args) },
          event: {
            listen: async (name, handler) => {
              (window.__listeners[name] ??= []).push(handler);
              return () => (window.__listeners[name] = window.__listeners[name].filter((h) => h !== handler));
            },
            emit: quiet,
          },
          window: { label: async () => label, setTitle: quiet, setIcon: quiet, startDragging: quiet, minimize: quiet },
        };
        window.__feed = (payload) => (window.__listeners['backend-alarms-updated'] ?? []).forEach((h) => h(payload));
      },
      { label, token: backend.token ?? '' },
    );
    // The page's zone is Seoul's: a time converted on the way would be visibly wrong.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setTimezoneOverride', { timezoneId: 'Asia/Seoul' });
    await page.goto(`http://127.0.0.1:${served.port}/index.html?view=${view}&folder=${encodeURIComponent(folder())}`);
    return { page, calls };
  }

  it('a rule saved in the editor is raised by the engine, acknowledged from the pop-out and ended by the engine, its times as written', async () => {
    const main = await bridgedPage('main', 'editor');
    await until(async () => Number(await main.page.locator('#tag-count').textContent()) >= 2, 'the tags');
    await main.page.locator('#open-rules').click();
    const editor = main.page.getByTestId('alarm-rule-editor');
    await editor.waitFor();
    await editor.getByTestId('alarm-add').click();
    // Refused while the tag is missing; nothing is written.
    await editor.getByTestId('alarm-apply').click();
    await main.page.getByText('태그를 지정해주세요.').waitFor();
    assert.equal(main.calls.filter((c) => c.command === 'write_project_file').length, 0);
    // The tag entered by its name is stored by its id.
    await editor.getByTestId('alarm-tag').fill('Boiler Temp');
    await editor.getByTestId('alarm-name').fill('Boiler high');
    assert.equal(await editor.getByTestId('alarm-message').inputValue(), 'Boiler high 발생');
    await editor.getByTestId('alarm-condition').selectOption('>');
    await editor.getByTestId('alarm-threshold-choice').selectOption('typed');
    await editor.getByTestId('alarm-threshold').fill('30');
    await editor.getByTestId('alarm-duration').fill('2');
    assert.equal(await editor.getByTestId('alarm-preview-line').textContent(), '[위험] Boiler Temp > 30 → Boiler high 발생');
    await shoot(main.page, 'alarm-rule-editor.png');
    await editor.getByTestId('alarm-save-close').click();
    await main.page.getByText('경보 1개 저장 완료 (활성 1개)').waitFor();
    await editor.waitFor({ state: 'detached' });
    const text = readFileSync(path.join(folder(), 'alarms.alrm'), 'utf8');
    assert.ok(!text.startsWith('\uFEFF') && !text.includes('\n'));
    const [saved] = JSON.parse(text);
    assert.deepEqual(
      { tagName: saved.tagName, condition: saved.condition, threshold: saved.threshold, soundDuration: saved.soundDuration, enabled: saved.enabled, customSoundData: saved.customSoundData },
      { tagName: 'T1', condition: '>', threshold: 30, soundDuration: 2, enabled: true, customSoundData: '' },
    );

    // The engine raises it: one row per raised alarm, written by the engine alone.
    await feedback('T1', 50);
    const raised = await until(() => rows().find((r) => r.tag_id === 'T1'), 'the engine’s history row');
    assert.equal(raised.priority, '위험');
    assert.match(raised.start_time, /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/, 'the text of SQLite’s local time');

    // The row began a minute ago: the main window saw the alarm then; the pop-out opens now and
    // gets the engine's current pass, stamped with the pass's time. Both show the moment it began.
    const began = new Date(Date.now() - 60000);
    raised.start_time = localText(began);
    sql(backend.dbPath, `UPDATE alarm_history SET start_time = '${raised.start_time}' WHERE id = ${raised.id}`);
    const popout = await bridgedPage('popout_alarm', 'popout');
    await popout.page.getByTestId('alarm-popout').waitFor();
    const entry = {
      id: saved.id,
      time: localText(new Date()).slice(11),
      tag: 'T1',
      msg: 'Boiler high 발생',
      level: 'Critical',
      ack: false,
      _originalName: 'Boiler high',
      _condition: '> 30',
      _currentValue: 50,
      _severity: '위험',
      _sound: 'siren',
      _soundDuration: 2,
    };
    const seen = { ...entry, time: raised.start_time.slice(11) };
    await main.page.evaluate((e) => window.__feed([e]), seen);
    await popout.page.evaluate((e) => window.__feed([e]), entry);
    await main.page.getByTestId('alarm-ticker-time').filter({ hasText: `(${seen.time})` }).waitFor();
    const current = popout.page.getByTestId('alarm-row').filter({ hasText: 'Boiler high 발생' });
    await current.waitFor();
    assert.equal((await current.getByTestId('alarm-row-time').textContent()).slice(-8), seen.time);
    await shoot(popout.page, 'alarm-popout-current.png');
    // The same list again: nothing new.
    await main.page.evaluate((e) => window.__feed([e]), seen);
    await popout.page.evaluate((e) => window.__feed([e]), entry);

    // Acknowledged in the pop-out: the main window follows and marks the tag's open row.
    await popout.page.getByTestId('alarm-row').getByTestId('alarm-row-ack').click();
    await until(() => rows().find((r) => r.id === raised.id)?.ack === 1, 'the acknowledged row');
    // Its toast and the banner of the main window go with it.
    await main.page.getByText('🚨 경보 발생: Boiler high 발생').waitFor({ state: 'detached' });
    await main.page.getByTestId('alarm-ticker').waitFor({ state: 'detached' });
    await main.page.locator('#open-history').click();
    await main.page.getByTestId('alarm-row').first().waitFor();
    assert.equal(await main.page.getByTestId('alarm-row').first().getAttribute('data-acked'), 'true');
    await shoot(main.page, 'alarm-history.png');
    await main.page.keyboard.press('Escape');

    // The database tab: the engine's start as it is stored (the row moved back a minute may sort
    // below the rows of the browser case).
    await popout.page.getByTestId('alarm-tab-db').click();
    const dbRow = popout.page.getByTestId('alarm-row').filter({ hasText: 'Boiler high 발생' });
    await dbRow.waitFor();
    assert.equal(await dbRow.getByTestId('alarm-row-time').textContent(), raised.start_time);
    assert.equal(await dbRow.getAttribute('data-acked'), 'true');
    await shoot(popout.page, 'alarm-popout-db.png');

    // Cleared: the engine ends its own row; neither window writes the end.
    await feedback('T1', 10);
    for (const p of [main.page, popout.page]) await p.evaluate(() => window.__feed([]));
    const ended = await until(() => rows().find((r) => r.id === raised.id && r.end_time), 'the end time', 20000);
    assert.equal(ended.status, 'Cleared');
    assert.match(ended.end_time, /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/);
    assert.ok(ended.end_time >= ended.start_time, 'one time basis: the end never lies before the start');
    const kWrites = ['write_project_file', 'insert_alarm_history_log', 'update_alarm_clear_time', 'ack_alarm', 'ack_all_alarms'];
    const writes = (calls) => calls.map((c) => c.command).filter((c) => kWrites.includes(c));
    assert.deepEqual(writes(popout.calls), []);
    assert.deepEqual(writes(main.calls).filter((c) => c !== 'write_project_file'), ['ack_alarm']);
    assert.equal(rows().filter((r) => r.tag_id === 'T1').length, 1);
    await main.page.close();
    await popout.page.close();
  });
});
