// The tag picker and the collection model editor in Chromium against the real application: what
// the dialogs send is read back from the back end's tag list and configuration.
import assert from 'node:assert/strict';
import { mkdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startBackend, staticServer } from './backend.mjs';
import { launchChromium } from './chromium.mjs';
import { buildHarness } from './harness/build.mjs';
import { until } from './pageSeed.mjs';
import { kArtefacts } from './suite.mjs';

const kTags = [
  { id: 'ai_1', name: 'Supply air', type: 'AI', address: '30001', value: '21.5', unit: '℃' },
  { id: 'ai_2', name: 'Return air', type: 'AI', address: '30002', value: '19.0' },
  { id: 'v_ana_0042', name: 'Seeded', type: 'VA', address: 'VA:virtual', value: '7', description: 'keep me' },
];

let backend;
let browser;
let out;
let served;

before(async () => {
  backend = await startBackend({ tags: kTags });
  out = await buildHarness('picker', { pages: ['index', 'picker', 'collection'] });
  served = await staticServer(out, backend.apiPort);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  served?.server.close();
  await backend?.stop();
  if (out) rmSync(out, { recursive: true, force: true });
});

async function storedTags() {
  const reply = await fetch(`http://127.0.0.1:${backend.apiPort}/api/tags?all=true`);
  const flat = {};
  for (const records of Object.values(await reply.json())) for (const [id, record] of Object.entries(records)) flat[id] = record;
  return flat;
}

async function storedConfigs() {
  const reply = await fetch(`http://127.0.0.1:${backend.apiPort}/api/configs`);
  return (await reply.json()).data ?? {};
}

// Polls until `check` gives a value, within a bound.

describe('tag picker', () => {
  it('a current tag given by name is selected with its kind opened; "선택 안함" hands back an empty id', async () => {
    const page = await browser.context.newPage();
    await page.goto(`http://127.0.0.1:${served.port}/picker.html?current=${encodeURIComponent('Return air')}&groups=VA`);
    const picker = page.getByTestId('tag-picker');
    await picker.locator('.tv-picker-tr.selected[data-tag-id="ai_2"]').waitFor();
    assert.equal(await picker.locator('.tv-picker-kind.selected').getAttribute('data-kind'), 'AI');
    assert.equal(await picker.getByTestId('picker-status').textContent(), '선택: Return air');
    await picker.getByRole('button', { name: '선택 안함' }).click();
    await picker.waitFor({ state: 'detached' });
    assert.equal(await page.locator('#result').textContent(), 'select::');
    await page.close();
  });

  it('a kind chosen from the handed list before the fresh one comes in stays chosen, and its row is the one picked', async () => {
    const page = await browser.context.newPage();
    // The picker's own read (with its stamp) waits until the user has chosen; it comes with one
    // tag more, so that the page shows when it has been drawn.
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await page.route(/\/api\/tags\?all=true&_t=/, async (route) => {
      await held;
      const reply = await route.fetch();
      const list = await reply.json();
      list.AI = { ...list.AI, ai_fresh: { id: 'ai_fresh', name: 'Fresh', type: 'AI', address: '30003', value: '1' } };
      await route.fulfill({ response: reply, json: list });
    });
    await page.goto(`http://127.0.0.1:${served.port}/picker.html?current=ai_2&given=1`);
    const picker = page.getByTestId('tag-picker');
    await picker.locator('.tv-picker-kind[data-kind="VA"]').click();
    await picker.locator('.tv-picker-tr[data-tag-id="v_ana_0042"]').click();
    release();
    await until(async () => (await picker.locator('.tv-picker-kind[data-kind="AI"] span').last().textContent()) === '3', 'the fresh list drawn');
    // The choice stands: the current tag's kind and row are not forced back.
    assert.equal(await picker.locator('.tv-picker-kind.selected').getAttribute('data-kind'), 'VA');
    assert.equal(await picker.locator('.tv-picker-tr.selected').getAttribute('data-tag-id'), 'v_ana_0042');
    await picker.locator('.tv-picker-tr[data-tag-id="v_ana_0042"]').dblclick();
    await picker.waitFor({ state: 'detached' });
    assert.equal(await page.locator('#result').textContent(), 'select:v_ana_0042:Seeded');
    await page.close();
  });

  it('a quick VA tag with Math.random forced to collide leaves the seeded tag unchanged', async () => {
    const before = await storedTags();
    const page = await browser.context.newPage();
    // Every draw lands on the seeded tag's number.
    await page.addInitScript(() => {
      Math.random = () => 0.0042;
    });
    await page.goto(`http://127.0.0.1:${served.port}/picker.html?filter=AI,AO,AD`);
    const picker = page.getByTestId('tag-picker');
    await picker.locator('[data-tag-id="ai_1"]').waitFor();
    await picker.getByRole('button', { name: '가상 태그 추가' }).click();
    const form = picker.getByTestId('picker-quick');
    // Only analog kinds are listed, so VA is the one kind offered, and it is preselected.
    assert.deepEqual(await form.locator('select[name=quickKind] option').allTextContents(), ['-- 태그 종류 선택 --', '아날로그가상(VA)']);
    assert.equal(await form.locator('select[name=quickKind]').inputValue(), 'VA');
    await form.locator('input[name=quickName]').fill('  Quick one ');
    await picker.locator('[data-tag-id="ai_1"]').click();
    assert.match(await picker.getByTestId('picker-detail').textContent(), /NAME.*Supply air.*ID.*ai_1.*VALUE.*21\.5.*ADDRESS.*30001/);
    mkdirSync(kArtefacts, { recursive: true });
    await page.screenshot({ path: path.join(kArtefacts, 'tag-picker.png') });
    await form.getByRole('button', { name: '저장' }).click();
    await page.getByTestId('toast').filter({ hasText: '가상 태그 "Quick one" 추가 완료' }).waitFor();
    await page.locator('#events', { hasText: /^[1-9]/ }).waitFor();

    const after = await storedTags();
    assert.deepEqual(after.v_ana_0042, before.v_ana_0042);
    const added = Object.keys(after).filter((id) => !before[id]);
    assert.equal(added.length, 1);
    const [key] = added;
    assert.match(key, /^v_ana_\d{4}$/);
    assert.notEqual(key, 'v_ana_0042');
    assert.deepEqual([after[key].name, after[key].type, after[key].address, String(after[key].value)], ['Quick one', 'VA', 'VA:virtual', '0']);
    await page.close();
  });
});

async function closeAlert(page, text) {
  const dialog = page.getByTestId('alert-dialog');
  await dialog.filter({ hasText: text }).waitFor();
  await dialog.getByRole('button', { name: '확인' }).click();
  await dialog.waitFor({ state: 'detached' });
}

async function pickTag(page, id) {
  await page.getByTestId('collection-form').getByRole('button', { name: /^태그 (추가|변경)/ }).click();
  const picker = page.getByTestId('tag-picker');
  await picker.locator(`[data-tag-id="${id}"]`).dblclick();
  await picker.waitFor({ state: 'detached' });
}

describe('collection models', () => {
  it('the built-in model saved becomes the list\'s first entry; a new model with a picked tag follows it in historyModels; screenshot kept', async () => {
    const page = await browser.context.newPage();
    await page.goto(`http://127.0.0.1:${served.port}/collection.html?mode=edit`);
    const form = page.getByTestId('collection-form');
    await form.waitFor();
    assert.equal(await page.locator('#models').textContent(), '[]');
    assert.equal(await page.getByTestId('read-only-note').count(), 0);

    // The built-in model, completed and saved: what was said saved is in the list.
    assert.equal(await form.locator('input[name=name]').inputValue(), '기본 수집 모델');
    await pickTag(page, 'ai_1');
    assert.equal(await form.locator('input[name=name]').inputValue(), 'Supply air');
    assert.deepEqual(await form.getByTestId('collection-tags').locator('li span').allTextContents(), ['Supply air']);
    await form.locator('select[name=unit]').selectOption('kW');
    await page.getByTestId('collection-dialog').getByRole('button', { name: '저장', exact: true }).click();
    await closeAlert(page, '저장되었습니다.');
    const first = JSON.parse(await page.locator('#models').textContent());
    assert.deepEqual(first.map((m) => [m.id, m.name, m.tags, m.unit]), [['demo_hist', 'Supply air', ['ai_1'], 'kW']]);
    await page.getByTestId('collection-list').locator('.tv-coll-entry.selected', { hasText: 'Supply air' }).waitFor();

    // A new model under its default name takes the tag's name, a custom period and a free unit.
    await page.getByTestId('collection-list').getByRole('button', { name: '추가', exact: true }).click();
    assert.equal(await form.locator('input[name=name]').inputValue(), '새 수집 모델 2');
    await pickTag(page, 'ai_2');
    assert.equal(await form.locator('input[name=name]').inputValue(), 'Return air');
    await form.locator('select[name=interval]').selectOption('직접입력');
    await form.locator('input[name=intervalSeconds]').fill('60');
    await form.locator('select[name=unit]').selectOption('직접입력');
    await form.locator('input[name=unitText]').fill('hPa');
    mkdirSync(kArtefacts, { recursive: true });
    await page.screenshot({ path: path.join(kArtefacts, 'collection-model-form.png') });
    await page.getByTestId('collection-dialog').getByRole('button', { name: '저장', exact: true }).click();
    await closeAlert(page, '저장되었습니다.');
    assert.equal(await form.locator('select[name=interval]').inputValue(), '직접입력');

    const models = await until(async () => {
      const list = (await storedConfigs()).historyModels;
      return Array.isArray(list) && list.some((m) => m.unit === 'hPa') ? list : null;
    }, 'the saved model in historyModels');
    assert.equal(models.length, 2);
    const [builtIn, model] = models;
    assert.deepEqual([builtIn.id, builtIn.name, builtIn.tags], ['demo_hist', 'Supply air', ['ai_1']]);
    assert.match(model.id, /^coll_\d+$/);
    assert.deepEqual(
      [model.name, model.tags, model.method, model.interval, model.unit, model.savePath, model.saveMethod, model.retentionDays, model.retentionMB],
      ['Return air', ['ai_2'], 'INTERVAL', '60', 'hPa', 'Documents/Tavrix/history/Return air', '오래된 파일 삭제', 30, 1000],
    );
    // The project file follows the same list.
    const file = await until(
      () => page.evaluate(() => window.__projectFiles['history.shs'] ?? null).then((text) => (text && text.includes('hPa') ? text : null)),
      'history.shs',
    );
    assert.deepEqual(JSON.parse(file), models);
    await page.close();
  });

  // A browser writes no project files: the editor says why it is read-only and offers no save.
  for (const [lang, mark, reason, road, mode] of [
    ['ko', '읽기 전용', '브라우저에서는 저장할 수 없습니다 — 데스크톱 창에서 편집하세요.', 'browser', 'edit'],
    ['en', 'Read-only', 'A browser cannot save — edit in the desktop window.', 'browser', 'edit'],
    ['ko', '읽기 전용', '감시 모드에서는 바꿀 수 없습니다 — 편집 모드에서 변경하세요.', 'desktop', 'monitoring'],
    ['en', 'Read-only', 'Nothing can be changed in monitoring mode — change it in edit mode.', 'desktop', 'monitoring'],
  ]) {
    it(`${road} ${mode} (${lang}): read-only with the reason, no save, the form disabled`, async () => {
      const page = await browser.context.newPage();
      await page.addInitScript((l) => localStorage.setItem('scada_language', l), lang);
      await page.goto(`http://127.0.0.1:${served.port}/collection.html?mode=${mode}&road=${road}`);
      const note = page.getByTestId('read-only-note');
      await note.waitFor();
      assert.deepEqual(await note.locator('span').allTextContents(), [mark, reason]);
      const dialog = page.getByTestId('collection-dialog');
      assert.equal(await dialog.locator('.tv-dialog-buttons button').count(), 1); // only the close button
      assert.equal(await page.getByTestId('collection-form').evaluate((f) => f.disabled), true);
      await page.close();
    });
  }

  it('handed no tag list, the dialog reads its own and shows names, not ids; the save path uses this platform’s separators', async () => {
    const page = await browser.context.newPage();
    // The cases before leave the origin's language in English.
    await page.addInitScript(() => localStorage.setItem('scada_language', 'ko'));
    await page.goto(`http://127.0.0.1:${served.port}/collection.html?mode=edit&tags=own`);
    const form = page.getByTestId('collection-form');
    await form.waitFor();
    await page.getByTestId('collection-list').getByRole('button', { name: '추가', exact: true }).click();
    await pickTag(page, 'ai_1');
    assert.deepEqual(await form.getByTestId('collection-tags').locator('li span').allTextContents(), ['Supply air']);
    assert.equal(await form.locator('input[name=name]').inputValue(), 'Supply air');
    const shown = await page.getByTestId('collection-dialog').innerText();
    assert.doesNotMatch(shown, /\\/, 'a backslash path outside Windows');
    await page.close();
  });
});

// Last: the language is kept in the origin's storage.
describe('tag picker with no tag of its kinds', () => {
  for (const [lang, said] of [
    ['ko', (n) => `이 연결에는 디지털입력(BI), 디지털내장(BD) 종류의 태그만 선택할 수 있습니다. 등록된 태그 ${n}개는 다른 종류입니다.`],
    ['en', (n) => `This binding takes only tags of the kinds Digital Input (BI), Digital Internal (BD). The ${n} registered tags are of other kinds.`],
  ]) {
    it(`a binding whose kinds no registered tag has says which kinds it takes, not that no tag exists (${lang})`, async () => {
      const count = Object.keys(await storedTags()).length;
      const page = await browser.context.newPage();
      await page.addInitScript((l) => localStorage.setItem('scada_language', l), lang);
      await page.goto(`http://127.0.0.1:${served.port}/picker.html?filter=BI,BD&groups=BI,BD`);
      const empty = page.getByTestId('tag-picker').getByTestId('picker-empty');
      await until(async () => (await empty.count()) === 1 && (await empty.textContent()) === said(count), `the empty list's text (${lang})`);
      await page.evaluate(() => localStorage.setItem('scada_language', 'ko'));
      await page.close();
    });
  }
});
