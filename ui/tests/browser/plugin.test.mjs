// A plug-in page in Chromium against the real application: a page from a second loopback origin
// receives the tag list and asks for a write, which the operator approves or cancels; the back
// end applies the tag's write expression and a pymodbus slave shows what arrived.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startBackend } from './backend.mjs';
import { launchChromium, loggedInPage } from './chromium.mjs';
import { readHoldingRegister, startSlave } from './modbusSlave.mjs';
import { kArtefacts } from './suite.mjs';
import { recordTakenTags } from './takenTags.mjs';

// Holding register 40001 (offset 0) of the slave; the back end writes 10 x the value.
const kTags = [{ id: 'ao_1', name: 'Setpoint', type: 'AO', address: '40001', write_expr: 'x*10', value: '0' }];

// The plug-in: shows which AO tags it was sent, and asks for ao_1 = 2 on a click.
const kBoard = `<!doctype html><meta charset="utf-8"><title>board</title>
<p id="state">waiting</p><button id="send">send</button>
<script>
addEventListener('message', (e) => {
  if (e.data && e.data.type === 'SCADA_TAGS') document.getElementById('state').textContent = 'tags:' + Object.keys(e.data.payload.AO || {}).join(',');
});
document.getElementById('send').onclick = () => parent.postMessage({ type: 'SCADA_CONTROL', id: 'ao_1', value: 2 }, '*');
</script>`;

let backend;
let browser;
let slave;
let board;

before(async () => {
  backend = await startBackend({ tags: kTags, allowControl: true });
  slave = await startSlave();
  const configs = { ui_commType: 'tcp', commType: 'tcp', tcpConfig: [{ ip: '127.0.0.1', port: String(slave.port), slaveId: '1', interval: '2000' }] };
  const stored = await fetch(`http://127.0.0.1:${backend.apiPort}/api/configs`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(configs),
  });
  assert.equal((await stored.json()).status, 'success');
  board = http.createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    res.end(kBoard);
  });
  await new Promise((resolve) => board.listen(0, '127.0.0.1', resolve));
  const boardUrl = `http://127.0.0.1:${board.address().port}/board.html`;
  writeFileSync(
    path.join(backend.home, 'pages.spg'),
    JSON.stringify([
      { id: 'plug', name: 'Board', components: [{ id: 'c1', type: '_plugin_iframe', url: boardUrl }] },
      { id: 'js', name: 'Script', components: [{ id: 'c2', type: '_plugin_iframe', url: 'javascript:parent.document.title="taken"' }] },
      { id: 'own', name: 'Own', components: [{ id: 'c3', type: '_plugin_iframe', url: backend.baseUrl + 'own-board.html' }] },
    ]),
  );
  browser = await launchChromium();
  mkdirSync(kArtefacts, { recursive: true });
});

after(async () => {
  await browser?.close();
  board?.close();
  slave?.stop();
  await backend?.stop();
});

async function openPage(activePageId) {
  writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId }));
  const page = await loggedInPage(browser.context, { token: backend.token });
  await page.clock.install();
  await recordTakenTags(page);
  await page.goto(backend.baseUrl + 'index.html#/monitor/graphic');
  await page.locator(`.tv-page-area[data-active-page="${activePageId}"]`).waitFor();
  return page;
}

const storedValue = async () => {
  const groups = await (await fetch(`http://127.0.0.1:${backend.apiPort}/api/tags?all=true`)).json();
  return groups.AO.ao_1.value;
};

describe('a plug-in page from another loopback origin', () => {
  it('gets the tag list; its write waits for approval: cancel writes nothing, approve writes 2 through x*10; screenshot kept', async () => {
    const page = await openPage('plug');
    const frameElement = page.getByTestId('plugin-frame');
    assert.equal(await frameElement.getAttribute('title'), 'SCADA Plugin Dashboard');
    assert.equal(await frameElement.getAttribute('sandbox'), 'allow-scripts allow-same-origin allow-forms allow-popups');
    const frame = page.frameLocator('[data-testid="plugin-frame"]');
    // The poller starts a second after monitoring begins; its list reaches the frame.
    await page.clock.runFor(1500);
    await frame.locator('#state', { hasText: 'tags:ao_1' }).waitFor();

    // The approval names the tag as the page's tag store knows it, so the click waits for its
    // record: the list the frame shows is the one the store held.
    const approval = page.getByTestId('control-approval-dialog');
    await frame.locator('#send').click();
    await approval.waitFor();
    assert.match(await approval.getByTestId('control-approval-target').textContent(), /Setpoint → 2/);
    assert.match(await approval.getByTestId('control-approval-key').textContent(), /AO_ao_1/);
    assert.equal(await approval.locator('button.tv-btn-primary').isDisabled(), true);
    await page.screenshot({ path: path.join(kArtefacts, 'plugin-approval.png') });
    await approval.getByRole('button', { name: '취소' }).click();
    await approval.waitFor({ state: 'detached' });
    assert.equal(readHoldingRegister(slave.port, 0), 0);
    assert.equal(await storedValue(), '0');
    assert.doesNotMatch(slave.output(), /SET/);

    await frame.locator('#send').click();
    await approval.waitFor();
    await page.clock.runFor(3000);
    await approval.getByRole('button', { name: '승인', exact: true }).click();
    await page.getByTestId('toast').filter({ hasText: '제어 성공 및 하드웨어 피드백 수신 확인' }).waitFor();
    assert.equal(readHoldingRegister(slave.port, 0), 20);
    await page.close();
  });

  it('a message from another window than the frame is not taken', async () => {
    const page = await openPage('plug');
    // With the tag known, only the source check stands between the message and the write road.
    await page.clock.runFor(1500);
    await page.waitForFunction(() => window.__testTaken.some((tags) => tags.AO?.ao_1));
    await page.evaluate(() => window.postMessage({ type: 'SCADA_CONTROL', id: 'ao_1', value: 3 }, '*'));
    await page.clock.runFor(500);
    assert.equal(await page.getByTestId('control-approval-dialog').count(), 0);
    await page.close();
  });

  it('an address of the application\'s own origin is framed in an opaque origin, away from the application', async () => {
    const page = await openPage('own');
    const frameElement = page.getByTestId('plugin-frame');
    assert.equal(await frameElement.getAttribute('sandbox'), 'allow-scripts allow-forms allow-popups');
    const frame = await (await frameElement.elementHandle()).contentFrame();
    await frame.waitForURL(/own-board\.html$/);
    await frame.waitForLoadState('load');
    assert.equal(await frame.evaluate(() => window.origin), 'null');
    assert.equal(await frame.evaluate(() => { try { return typeof parent.sessionStorage.getItem('scada_auth'); } catch { return 'refused'; } }), 'refused');
    // While it shows its own page its requests are heard; once it navigated away they are not.
    await page.clock.runFor(1500);
    await page.waitForFunction(() => window.__testTaken.some((tags) => tags.AO?.ao_1));
    await frame.evaluate(() => parent.postMessage({ type: 'SCADA_CONTROL', id: 'ao_1', value: 4 }, '*'));
    const approval = page.getByTestId('control-approval-dialog');
    await approval.waitFor();
    await approval.getByRole('button', { name: '취소' }).click();
    await Promise.all([frame.waitForNavigation(), frame.evaluate(() => (location.href = 'elsewhere.html'))]);
    await frame.evaluate(() => parent.postMessage({ type: 'SCADA_CONTROL', id: 'ao_1', value: 5 }, '*'));
    await page.clock.runFor(500);
    assert.equal(await approval.count(), 0);
    await page.close();
  });

  it('a javascript: address is never framed', async () => {
    const page = await openPage('js');
    await page.getByTestId('plugin-refused').waitFor();
    assert.equal(await page.locator('iframe').count(), 0);
    await page.clock.runFor(1500);
    assert.notEqual(await page.title(), 'taken');
    await page.close();
  });
});
