// The confirmation and prompt dialogs, built into a page of their own and driven in Chromium.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';

import { staticServer } from './backend.mjs';
import { launchChromium } from './chromium.mjs';
import { buildHarness } from './harness/build.mjs';

let out;
let served;
let browser;

before(async () => {
  out = await buildHarness('dialogs');
  served = await staticServer(out, null);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  served?.server.close();
  if (out) rmSync(out, { recursive: true, force: true });
});

async function open(id) {
  const page = await browser.context.newPage();
  await page.goto(`http://127.0.0.1:${served.port}/index.html`);
  await page.click(`#${id}`);
  return page;
}

describe('confirmation dialog', () => {
  const cases = [
    { button: '취소', result: 'cancel' },
    { button: '저장 안 함', result: 'third' },
    { button: '저장 후 실행', result: 'confirm' },
    { key: 'Escape', result: 'cancel' },
  ];
  for (const c of cases) {
    it(`${c.button ?? c.key} closes it and calls back ${c.result}`, async () => {
      const page = await open('unsaved');
      const dialog = page.getByTestId('confirm-dialog');
      assert.deepEqual(await dialog.getByRole('button').allTextContents(), ['취소', '저장 안 함', '저장 후 실행']);
      if (c.button) await dialog.getByRole('button', { name: c.button }).click();
      else await page.keyboard.press(c.key);
      await dialog.waitFor({ state: 'detached' });
      assert.equal(await page.textContent('#result'), c.result);
      await page.close();
    });
  }

  it('a request without texts after the unsaved-changes one shows only the defaults', async () => {
    const page = await open('unsaved');
    await page.getByTestId('confirm-dialog').getByRole('button', { name: '취소' }).click();
    await page.click('#plain');
    const dialog = page.getByTestId('confirm-dialog');
    assert.equal(await dialog.locator('.tv-dialog-title').textContent(), '확인');
    assert.deepEqual(await dialog.getByRole('button').allTextContents(), ['취소', '확인']);
    await page.close();
  });
});

describe('prompt dialog', () => {
  it('starts with the default value focused and confirms with Enter', async () => {
    const page = await open('prompt');
    const field = page.getByTestId('prompt-dialog').locator('input');
    assert.equal(await field.inputValue(), 'P1');
    await page.keyboard.press('End');
    await page.keyboard.type('-2');
    await page.keyboard.press('Enter');
    await page.getByTestId('prompt-dialog').waitFor({ state: 'detached' });
    assert.equal(await page.textContent('#result'), 'prompt:P1-2');
    await page.close();
  });

  it('in touch mode the keypad edits the field and Enter confirms', async () => {
    const page = await browser.context.newPage();
    await page.goto(`http://127.0.0.1:${served.port}/index.html`);
    await page.evaluate(() => localStorage.setItem('scada_touch_mode', 'true'));
    await page.click('#prompt');
    const dialog = page.getByTestId('prompt-dialog');
    assert.equal(await dialog.getByRole('button', { name: '확인' }).count(), 0);
    for (const key of ['BS', 'Clear', '1', '.', '5', '-']) await dialog.getByRole('button', { name: key, exact: true }).click();
    await dialog.getByRole('button', { name: 'Enter', exact: true }).click();
    assert.equal(await page.textContent('#result'), 'prompt:1.5-');
    await page.evaluate(() => localStorage.removeItem('scada_touch_mode'));
    await page.close();
  });
});

describe('render error screen', () => {
  it('replaces the page with the error, its stack and the countdown to a reload', async () => {
    const page = await open('crash');
    const screen = page.getByRole('alert');
    assert.equal(await screen.locator('h1').textContent(), '시스템 오류 발생');
    assert.match(await screen.locator('pre').textContent(), /^drawing failed\nError: drawing failed\n\s+at /);
    assert.match(await screen.locator('.tv-error-countdown').textContent(), /^1[0-5]초 후 자동으로 화면을 새로고침합니다\.$/);
    await screen.getByRole('button', { name: '즉시 새로고침 (Ctrl+R)' }).click();
    await page.locator('#crash').waitFor();
    await page.close();
  });
});
