// Every screen in English, in Chromium against the real application: the login screen, each
// routed screen in monitoring and edit mode and the dialogs of the menus show no Korean text (in
// their text, titles, placeholders or labels) outside the user's own data, which is all English
// here. A project's own Korean names (the default page the back end makes) are the user's data.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { kAppVersion, loggedInPage } from './chromium.mjs';
import { menu, seedPages } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const kTags = [
  { id: 'supply_temp', name: 'Supply temp', type: 'AI', address: '30001', value: '21.5', unit: '°C' },
  { id: 'pump_run', name: 'Pump run', type: 'BO', address: '1', value: '1' },
  { id: 'setpoint', name: 'Setpoint', type: 'AO', address: '40001', value: '22' },
];

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags, allowControl: true }));
  seedPages(backend, [
    {
      id: 'page_main',
      name: 'Plant',
      components: [
        { id: 'c_pump', type: 'Pump', x: 80, y: 80, width: 80, height: 80, label: 'Pump', tags: { sts: 'pump_run' } },
        { id: 'c_text', type: 'Text', x: 220, y: 80, width: 160, height: 40, text: 'Plant overview' },
        { id: 'c_sp', type: 'SettingButton', x: 220, y: 160, width: 140, height: 50, label: 'Supply setpoint', tags: { val: 'setpoint' } },
      ],
    },
  ]);
});

after(() => stopSuite(backend, browser));

// Korean text in the page's visible text and in the attributes a person reads.
const koreanOn = (page) =>
  page.evaluate(() => {
    const hangul = /[\uAC00-\uD7A3]/;
    const found = new Set();
    const visible = (el) => !!el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      if (hangul.test(n.nodeValue) && visible(n.parentElement) && !n.parentElement.closest('script,style')) found.add(n.nodeValue.trim());
    }
    for (const el of document.body.querySelectorAll('[title],[placeholder],[aria-label]')) {
      if (!visible(el)) continue;
      for (const a of ['title', 'placeholder', 'aria-label']) {
        const v = el.getAttribute(a);
        if (v && hangul.test(v)) found.add(`[${a}] ${v}`);
      }
    }
    return [...found];
  });

// The user's data here: the project the back end made (its default page) and the default air
// handling units of the psychrometric screen, names the user gives them.
const kUserData = [/^새 화면$/, /^(\d+F|B1) 공조기$/];
const stray = (texts) => texts.filter((t) => !kUserData.some((data) => data.test(t.replace(/^\[[\w-]+\] /, ''))));

async function frame(mode, { modules = false } = {}) {
  const page = await loggedInPage(browser.context, { token: backend.token, mode, lang: 'en' });
  if (modules) {
    await page.addInitScript(() => {
      localStorage.setItem('scada_bems_enabled', 'true');
      localStorage.setItem('scada_psychrometric_enabled', 'true');
    });
  }
  await page.goto(`${backend.baseUrl}index.html#/${mode === 'edit' ? 'edit' : 'monitor'}/graphic`);
  await page.getByTestId('status-bar').waitFor();
  return page;
}

// Escape closes most dialogs; the others by their close button.
const kDialogs = '.tv-modal, [role="dialog"]';
async function closeModals(page) {
  const modal = page.locator(kDialogs);
  await page.keyboard.press('Escape');
  while ((await modal.count()) > 0) {
    const close = modal.last().locator('.tv-dialog-close, button[aria-label="Close"]').or(modal.last().getByRole('button', { name: /^(Close|Cancel)$/ })).first();
    if ((await close.count()) === 0) throw new Error(`no way to close: ${(await modal.last().innerText()).slice(0, 80)}`);
    await close.click();
  }
}

const problems = [];
async function check(page, where) {
  const found = stray(await koreanOn(page));
  if (found.length > 0) {
    problems.push(`${where}: ${found.join(' | ')}`);
    await page.screenshot({ path: path.join(kArtefacts, `english-${where.replaceAll(/\W+/g, '-')}.png`) });
  }
}

describe('every screen in English', () => {
  it('the login screen', async () => {
    const page = await browser.context.newPage();
    await page.addInitScript((version) => {
      localStorage.setItem('tavrix_last_seen_release_notes', version);
      localStorage.setItem('scada_language', 'en');
    }, kAppVersion);
    await page.goto(`${backend.baseUrl}index.html#/login`);
    await page.getByTestId('login-user').waitFor();
    await check(page, 'login');
    await page.close();
  });

  it('the routed screens in monitoring', async () => {
    const page = await frame('monitoring');
    await page.locator('[data-testid="active-page"][data-rendered-page="page_main"]').waitFor();
    await check(page, 'monitor graphic');
    for (const [route, ready] of [
      ['trend', 'trend-screen'],
      ['schedule', 'schedule-screen'],
    ]) {
      await page.goto(`${backend.baseUrl}index.html#/monitor/${route}`);
      await page.getByTestId(ready).waitFor();
      await check(page, `monitor ${route}`);
    }
    await page.getByTestId('tab-individual').click();
    await check(page, 'monitor schedule individual');
    await page.goto(`${backend.baseUrl}index.html#/monitor/trend`);
    await page.getByTestId('trend-tab-table').click();
    await page.getByTestId('report-panel').waitFor();
    await check(page, 'monitor report');
    await page.close();
  });

  it('the dialogs of the monitoring menus', async () => {
    const page = await frame('monitoring');
    for (const [title, id, ready] of [
      ['Alarm(A)', 'alarm_history', 'alarm-history'],
      ['Alarm(A)', 'alarm_settings', 'alarm-rule-editor'],
      ['Status History(L)', 'tools_access_log', 'audit-log'],
      ['Status History(L)', 'tools_network_status', 'network-status'],
      ['System(S)', 'help_system_log', 'system-log'],
      ['System(S)', 'help_about', 'about-dialog'],
      ['Help(H)', 'help_view', 'help-dialog'],
      ['Help(H)', 'help_release_notes', 'release-notes'],
      ['System(S)', 'tools_system_settings', 'system-settings'],
    ]) {
      await menu(page, title, id);
      await page.getByTestId(ready).waitFor();
      await check(page, `dialog ${id}`);
      if (id === 'help_release_notes') await page.getByTestId(ready).getByRole('button', { name: 'OK' }).click();
      else await page.keyboard.press('Escape');
      await page.getByTestId(ready).waitFor({ state: 'detached' });
    }
    await page.close();
  });

  it('the energy and psychrometric screens, and the set-point keypad', async () => {
    const page = await frame('monitoring', { modules: true });
    await page.goto(`${backend.baseUrl}index.html#/monitor/bems`);
    await page.getByTestId('bems-dashboard').waitFor();
    await check(page, 'monitor bems');
    await page.goto(`${backend.baseUrl}index.html#/monitor/psychrometric`);
    await page.getByTestId('psychrometric-screen').waitFor();
    await check(page, 'monitor psychrometric');
    await page.goto(`${backend.baseUrl}index.html#/monitor/graphic`);
    await page.locator('[data-testid="active-page"][data-rendered-page="page_main"]').waitFor();
    await page.getByTestId('setting-field').first().click();
    await page.getByTestId('numeric-keypad').waitFor();
    await check(page, 'monitor set-point keypad');
    const keypad = page.getByTestId('numeric-keypad');
    for (const key of ['2', '5', 'ENTER']) await keypad.locator(`[data-key="${key}"]`).click();
    const confirm = page.getByTestId('setting-confirm');
    await confirm.waitFor();
    await check(page, 'monitor set-point confirmation');
    await confirm.getByRole('button', { name: 'Yes', exact: true }).click();
    // Whatever the write's outcome, its toast is English.
    await page.getByTestId('toast').first().waitFor();
    await check(page, 'monitor set-point toast');
    await page.screenshot({ path: path.join(kArtefacts, 'english-setpoint.png') });
    await page.close();
  });

  it('the routed screens and tools in edit mode', async () => {
    const page = await frame('edit');
    await page.locator('[data-testid="active-page"][data-rendered-page="page_main"]').waitFor();
    await check(page, 'edit graphic');
    for (const id of ['tools_tag', 'tools_comm', 'tools_data_collection', 'tools_web_server', 'tools_mobile_server', 'tools_account', 'alarm_settings', 'tools_system_settings']) {
      const title = id.startsWith('alarm') ? 'Alarm(A)' : id === 'tools_system_settings' ? 'System(S)' : 'Tools(T)';
      await menu(page, title, id);
      await page.locator(kDialogs).first().waitFor().catch((error) => {
        throw new Error(`${id}: no dialog (${error.message})`);
      });
      await check(page, `edit dialog ${id}`);
      await closeModals(page);
    }
    // The property editor of a component.
    const at = await page.evaluate(() => {
      const stage = window.Konva.stages.find((s) => s.findOne('#c_sp'));
      const box = stage.container().getBoundingClientRect();
      const r = stage.findOne('#c_sp').getClientRect();
      return { x: box.left + r.x + r.width / 2, y: box.top + r.y + r.height / 2 };
    });
    await page.mouse.dblclick(at.x, at.y);
    await page.getByTestId('property-editor').waitFor();
    await check(page, 'edit property editor');
    await page.keyboard.press('Escape');
    for (const route of ['trend', 'schedule']) {
      await page.goto(`${backend.baseUrl}index.html#/edit/${route}`);
      await page.getByTestId(`${route}-screen`).waitFor();
      await check(page, `edit ${route}`);
    }
    await page.close();
  });

  it('found no Korean text', () => assert.deepEqual(problems, []));

});
