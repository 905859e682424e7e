// Point discovery in Chromium against the real application: two pymodbus slaves on one TCP port
// (127.0.0.1 and 127.0.0.2), and a REST source served on loopback. What the dialog registered is
// read back from the back end's tag list.
import assert from 'node:assert/strict';
import { mkdirSync, rmSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startBackend, staticServer } from './backend.mjs';
import { launchChromium } from './chromium.mjs';
import { readHoldingRegister, startSlave } from './modbusSlave.mjs';
import { buildHarness } from './harness/build.mjs';
import { until } from './pageSeed.mjs';
import { kArtefacts } from './suite.mjs';

// Holding registers 0..99 and 150..199 exist (100..149 is a gap, 200.. is past the end); 0x41C8
// 0x0000 at 0 and 1 read as the float 25.
const kFirstPreset = { hr: { 0: 0x41c8, 1: 0, 2: 215, 5: 5000 }, holes: { hr: [[100, 149]] } };
const kSecondPreset = { hr: { 0: 7, 1: 8 } };

let backend;
let browser;
let out;
let served;
let first;
let second;
let rest;
const restPaths = [];

async function storeConfigs(configs) {
  const reply = await fetch(`http://127.0.0.1:${backend.apiPort}/api/configs`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(configs),
  });
  assert.equal((await reply.json()).status, 'success');
}

async function storedTags() {
  const reply = await fetch(`http://127.0.0.1:${backend.apiPort}/api/tags?all=true`);
  const flat = {};
  for (const records of Object.values(await reply.json())) for (const [id, record] of Object.entries(records)) flat[id] = record;
  return flat;
}

before(async () => {
  backend = await startBackend();
  first = await startSlave({ host: '127.0.0.1', preset: kFirstPreset });
  second = await startSlave({ host: '127.0.0.2', port: first.port, preset: kSecondPreset });
  rest = http.createServer((req, res) => {
    restPaths.push(req.url);
    res.writeHead(200, { 'Content-Type': 'application/json' });
    res.end(
      JSON.stringify({
        data: [
          { name: 'Hall_AI_temp', address: 'hall.temp', value: 21.5 },
          { name: '$SYS_uptime', address: 'sys.up', value: 9 },
        ],
      }),
    );
  });
  await new Promise((resolve) => rest.listen(0, '127.0.0.1', resolve));
  out = await buildHarness('discovery', { pages: ['index', 'tags'] });
  served = await staticServer(out, backend.apiPort);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  served?.server.close();
  rest?.close();
  first?.stop();
  second?.stop();
  await backend?.stop();
  if (out) rmSync(out, { recursive: true, force: true });
});

const tcpConfigs = () => ({
  ui_commType: 'tcp',
  commType: 'tcp',
  tcpConfig: [
    { ip: '127.0.0.1', port: String(first.port), slaveId: '1', interval: '2000' },
    { ip: '127.0.0.2', port: String(first.port), slaveId: '1', interval: '2000' },
  ],
});

async function openDiscovery(node, { comm = 'tcp', portIndex, mode = 'edit' } = {}) {
  const page = await browser.context.newPage();
  if (portIndex !== undefined) await page.addInitScript((i) => localStorage.setItem('discover_port_index', String(i)), portIndex);
  await page.goto(`http://127.0.0.1:${served.port}/tags.html?mode=${mode}&comm=${comm}`);
  await page.locator(`[data-node="${node}"]`).click();
  await page.getByRole('button', { name: '실태그 검색(Address)' }).click();
  const dialog = page.getByTestId('point-discovery');
  await dialog.waitFor();
  return { page, dialog };
}

async function search(page, dialog) {
  await dialog.getByRole('button', { name: '검색 (DISCOVER)' }).click();
  await dialog.getByRole('button', { name: '검색 (DISCOVER)' }).waitFor();
}

// Drags from one row to another, as a user selects a run of rows.
async function dragRows(page, dialog, fromKey, toKey) {
  await dialog.locator(`tr[data-key="${fromKey}"]`).scrollIntoViewIfNeeded();
  const from = await dialog.locator(`tr[data-key="${fromKey}"]`).boundingBox();
  const to = await dialog.locator(`tr[data-key="${toKey}"]`).boundingBox();
  await page.mouse.move(from.x + 40, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(to.x + 40, to.y + to.height / 2, { steps: 6 });
  await page.mouse.up();
}

describe('Modbus TCP discovery, two slaves on one port', () => {
  it('finds the values, reports the missing range, and registers tags carrying the host and port; screenshot kept', async () => {
    await storeConfigs(tcpConfigs());
    const { page, dialog } = await openDiscovery('group_AO', { portIndex: 0 });
    assert.match(await dialog.locator('.tv-dialog-title').textContent(), /실태그 검색 다이얼로그 \(Discover\) - 아날로그출력\(AO\)/);
    // Chunks of 100 from 40001: the second touches the gap, the third the end; both are refused
    // alike and reported as one range.
    await dialog.getByLabel('AO 끝').fill('40250');
    await search(page, dialog);
    const toast = page.locator('.tv-toast', { hasText: '일부 구간 검색 실패' });
    await toast.waitFor();
    assert.match(await toast.textContent(), /검색된 태그 외에 다음 구간은 찾지 못했습니다:\s*AO: 40101~40250 \(Modbus 예외 응답/);
    const p = first.port;
    assert.equal(await dialog.locator('tr[data-key]').count(), 100);
    assert.match(await dialog.locator(`tr[data-key="tag_${p}_40001"] .tv-disc-value`).textContent(), /16840\.00\s+F:25/);
    await dialog.getByRole('button', { name: '✨ AI 태그 추론' }).click();
    assert.match(await dialog.locator(`tr[data-key="tag_${p}_40006"]`).textContent(), /\(추천: 인버터 설정\/현재 주파수 \(x100 Hz\)_예상\)/);

    await dragRows(page, dialog, `tag_${p}_40001`, `tag_${p}_40003`);
    assert.equal(await dialog.getByTestId('discovery-count').textContent(), '3개 요소 선택됨');
    // Ctrl+F finds the hits; ArrowDown steps to the next and wraps.
    await page.keyboard.press('Control+f');
    await page.keyboard.type('4000');
    assert.equal(await dialog.getByTestId('discovery-hit').textContent(), '0 / 9');
    await page.keyboard.press('ArrowUp');
    assert.equal(await dialog.getByTestId('discovery-hit').textContent(), '9 / 9');
    assert.equal(await dialog.locator('tr.current-hit').getAttribute('data-key'), `tag_${p}_40009`);

    await dialog.getByTestId('discovery-search').fill('');
    await dialog.locator(`tr[data-key="tag_${p}_40001"]`).scrollIntoViewIfNeeded();
    mkdirSync(kArtefacts, { recursive: true });
    await page.screenshot({ path: path.join(kArtefacts, 'discovery-results.png') });
    await dialog.getByRole('button', { name: '선택 항목 추가' }).click();
    await page.locator('.tv-toast', { hasText: '태그 추가 성공' }).waitFor();
    await dialog.waitFor({ state: 'detached' });
    const tags = await storedTags();
    for (const [n, value] of [[1, 16840], [2, 0], [3, 215]]) {
      const tag = tags[`tag_${p}_4000${n}`];
      assert.ok(tag, `tag_${p}_4000${n} stored`);
      assert.deepEqual([tag.name, tag.type, String(tag.address), tag.comm_port, Number(tag.value)], [`Point_4000${n}`, 'AO', `4000${n}`, `127.0.0.1:${p}`, value]);
    }
    await page.close();
  });

  it('the second slave: same addresses are not "추가됨", register under its own keys; the first slave\'s tags stay', async () => {
    await storeConfigs(tcpConfigs());
    const before = await storedTags();
    const p = first.port;
    const { page, dialog } = await openDiscovery('group_AO', { portIndex: 1 });
    assert.match(await dialog.locator('.tv-disc-port select').inputValue(), /^1$/);
    await search(page, dialog);
    const row = dialog.locator(`tr[data-key="tag_${p}_127002_40001"]`);
    await row.waitFor();
    assert.doesNotMatch(await row.textContent(), /추가됨/);
    assert.match(await row.textContent(), /Point_40001_127002/);
    assert.equal(await dialog.locator('tr.registered').count(), 0);
    await dragRows(page, dialog, `tag_${p}_127002_40001`, `tag_${p}_127002_40002`);
    await dialog.getByRole('button', { name: '선택 항목 추가' }).click();
    await dialog.waitFor({ state: 'detached' });
    const after = await storedTags();
    for (const key of Object.keys(before)) assert.deepEqual(after[key], before[key], `${key} unchanged`);
    const added = Object.keys(after).filter((k) => !(k in before)).sort();
    assert.deepEqual(added, [`tag_${p}_127002_40001`, `tag_${p}_127002_40002`]);
    assert.deepEqual([after[added[0]].comm_port, Number(after[added[0]].value)], [`127.0.0.2:${p}`, 7]);
    await page.close();
  });

  it('back on the first slave its registered rows show "추가됨" and refuse a press; reopened, the node\'s result comes back', async () => {
    await storeConfigs(tcpConfigs());
    const p = first.port;
    const { page, dialog } = await openDiscovery('group_AO', { portIndex: 0 });
    await search(page, dialog);
    const row = dialog.locator(`tr[data-key="tag_${p}_40001"]`);
    assert.match(await row.textContent(), /추가됨/);
    assert.equal(await dialog.locator('tr.registered').count(), 3);
    await row.click();
    await page.locator('.tv-toast', { hasText: '추가 불가' }).waitFor();
    assert.equal(await dialog.getByTestId('discovery-count').textContent(), '0개 요소 선택됨');
    await dialog.getByRole('button', { name: '닫기' }).click();
    await page.getByRole('button', { name: '실태그 검색(Address)' }).click();
    await dialog.locator(`tr[data-key="tag_${p}_40064"]`).waitFor();
    assert.equal(await dialog.locator('tr[data-key]').count(), 64);
    await page.close();
  });
});

describe('discover, then write from the screen', () => {
  it('a point registered from the second slave is written on that slave, by the host and port it was found at', async () => {
    await storeConfigs(tcpConfigs());
    const p = first.port;
    const { page, dialog } = await openDiscovery('group_AO', { portIndex: 1 });
    await search(page, dialog);
    const row = dialog.locator('tr[data-key$="_40005"]');
    await row.click();
    assert.equal(await dialog.getByTestId('discovery-count').textContent(), '1개 요소 선택됨');
    const key = await row.getAttribute('data-key');
    await dialog.getByRole('button', { name: '선택 항목 추가' }).click();
    await dialog.waitFor({ state: 'detached' });
    assert.equal((await storedTags())[key].comm_port, `127.0.0.2:${p}`);

    assert.equal(readHoldingRegister(p, 4, '127.0.0.2'), 0);
    await page.getByRole('switch', { name: '실시간 보기(시운전활성화)' }).check();
    const tagRow = page.locator(`[data-key="${key}"]`);
    await tagRow.getByPlaceholder('입력').fill('1234');
    await tagRow.getByRole('button', { name: '확인' }).click();
    // The browser asks for approval; the approve button is enabled after three seconds.
    await page.getByTestId('control-approval-dialog').getByRole('button', { name: '승인', exact: true }).click();
    await page.locator('#events', { hasText: `control:${key}=1234:written` }).waitFor();
    assert.equal(readHoldingRegister(p, 4, '127.0.0.2'), 1234);
    assert.equal(readHoldingRegister(p, 4, '127.0.0.1'), 0);
    await page.close();
  });
});

describe('monitoring mode', () => {
  it('searches by Enter in a range field but registers nothing', async () => {
    await storeConfigs(tcpConfigs());
    const before = await storedTags();
    const { page, dialog } = await openDiscovery('group_BO', { portIndex: 0, mode: 'monitoring' });
    assert.equal(await dialog.getByTestId('discovery-count').textContent(), '감시 모드 - 검색 전용');
    assert.equal(await dialog.getByRole('button', { name: '선택 항목 추가' }).count(), 0);
    // Typed "8", padded on leaving, and Enter starts the search.
    const end = dialog.getByLabel('BO 끝');
    await end.fill('8');
    await end.press('Enter');
    assert.equal(await end.inputValue(), '00008');
    const row = dialog.locator(`tr[data-key="tag_${first.port}_1"]`);
    await row.waitFor();
    assert.equal(await dialog.locator('tr[data-key]').count(), 8);
    await row.click();
    await page.locator('.tv-toast', { hasText: '감시 모드에서는 실태그를 추가할 수 없습니다. 검색만 가능합니다.' }).waitFor();
    assert.equal(await dialog.locator('tr.selected').count(), 0);
    assert.deepEqual(await storedTags(), before);
    await page.close();
  });
});

describe('REST discovery', () => {
  it('asks the path + "/ai" of the AI node and drops $SYS points', async () => {
    await storeConfigs({
      ui_commType: 'restapi',
      commType: 'restapi',
      restapiConfig: [{ endpointUrl: `http://127.0.0.1:${rest.address().port}`, param: '/modbus/tags', token: '' }],
    });
    const { page, dialog } = await openDiscovery('group_AI', { comm: 'restapi' });
    const param = dialog.getByTestId('discovery-rest').locator('input').nth(1);
    await until(async () => (await param.inputValue()) === '/modbus/tags/ai', 'the AI node\'s path');
    restPaths.length = 0;
    await search(page, dialog);
    await dialog.locator('tr[data-key="tag_hall.temp"]').waitFor();
    assert.ok(restPaths.includes('/modbus/tags/ai'), restPaths.join(','));
    assert.equal(await dialog.locator('tr[data-key]').count(), 1);
    assert.match(await dialog.locator('tr[data-key="tag_hall.temp"]').textContent(), /Hall_AI_temp.*AI.*hall\.temp.*21\.50/);
    await page.close();
  });
});
