// The operator controls in Chromium against the real back end: every type drawn in both themes;
// the set-point entry through keypad and one confirmation (naming the tag, waiting out the
// approval countdown) to the stored, clamped value and a toast naming it;
// keypad placement, drag and outside click; the schedule shortcut and the navigation bar; and
// on Playwright's clock a switch's commanded state: held until the tag reports it or 30 s pass,
// dropped at once when the write did not happen (approval cancelled, burst refused).
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { sql } from './backend.mjs';
import { openPage, pollAnswers, seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const kTags = [
  { id: 'pump_cmd', name: 'Pump command', type: 'DO', address: 'DO:virtual', value: '1' },
  { id: 'cmd', name: 'Fan command', type: 'DV', address: 'DV:virtual', value: '1' },
  { id: 'fb', name: 'Fan feedback', type: 'DV', address: 'DV:virtual', value: '1' },
  { id: 'run', name: 'Run', type: 'DV', address: 'DV:virtual', value: '1' },
  { id: 'sp', name: 'Supply setpoint', type: 'AO', address: 'AO:virtual', value: '20' },
];

const kDrawn = [
  ['Button', 100, 40, { text: '기동' }], ['Button3D', 100, 45, { text: '정지' }], ['Switch', 100, 80, { val: 1 }],
  ['SelectorSwitch', 60, 60, { val: 1 }], ['PushButtonGreen', 50, 50, { val: 1 }], ['PushButtonRed', 50, 50, { val: 0 }],
  ['EmergencyStop', 60, 60, { val: 0 }], ['RockerSwitch', 40, 60, { val: 1 }], ['SlideSwitch', 40, 80, { val: 0 }],
  ['SwitchLamp', 50, 80, { val: 1, label: '조명' }], ['NavButtonDark', 140, 44, { variant: 'alarm', label: '알람' }],
  ['ScheduleButton', 60, 60, {}], ['ToggleSwitch', 80, 40, { val: 1 }], ['SettingButton', 160, 45, { val: 21.5, style: { unit: '℃' } }],
];

const kComponents = [
  ...kDrawn.map(([type, width, height, extra], i) => ({ id: `d_${type}`, type, width, height, x: 30 + (i % 7) * 170, y: 420 + Math.floor(i / 7) * 130, ...extra })),
  { id: 'tg', type: 'ToggleSwitch', x: 40, y: 40, width: 80, height: 40, tags: { sts: 'pump_cmd' } },
  { id: 'tg2', type: 'ToggleSwitch', x: 160, y: 40, width: 80, height: 40, tags: { action: 'cmd', sts: 'fb' } },
  { id: 'burst', type: 'ToggleSwitch', x: 280, y: 40, width: 80, height: 40, tags: { sts: 'run' } },
  { id: 'sched', type: 'ScheduleButton', x: 400, y: 30, width: 60, height: 60, tags: { sts: 'fb' } },
  { id: 'sched_none', type: 'ScheduleButton', x: 480, y: 30, width: 60, height: 60 },
  { id: 'nav', type: 'NavButtonDark', x: 560, y: 38, width: 140, height: 44, variant: 'logic', label: '로직', targetPage: 'p2' },
  { id: 'set', type: 'SettingButton', x: 40, y: 140, width: 160, height: 45, label: '급기 설정', tags: { action: 'sp' }, style: { min: 10, max: 30 } },
  { id: 'set_none', type: 'SettingButton', x: 40, y: 220, width: 160, height: 45, style: { useKeypad: false } },
  { id: 'set_num', type: 'SettingButton', x: 40, y: 300, width: 200, height: 45, tags: { action: 'sp' }, style: { useKeypad: false, unit: '℃', layoutRatio: '3:1' } },
  { id: 'set_edge', type: 'SettingButton', x: 1700, y: 140, width: 160, height: 45, tags: { action: 'sp' } },
  // Labelled with the type's name, as components were made before labels took the symbol's name.
  { id: 'set_plain', type: 'SettingButton', x: 300, y: 140, width: 160, height: 45, label: 'SettingButton', tags: { action: 'sp' } },
  { id: 'set_free', type: 'SettingButton', x: 300, y: 220, width: 160, height: 45, label: 'SettingButton' },
];

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags, allowControl: true }));
});

after(() => stopSuite(backend, browser));

beforeEach(() => {
  seedPages(backend, [
    { id: 'ctl', name: 'Controls', components: kComponents },
    { id: 'p2', name: 'Second', components: [{ id: 'p2_text', type: 'Button', x: 40, y: 40, width: 100, height: 40, text: 'P2' }] },
  ]);
  sql(backend.dbPath, "UPDATE tags SET value = '1' WHERE id IN ('pump_cmd', 'cmd', 'fb', 'run'); UPDATE tags SET value = '20' WHERE id = 'sp';");
});

const open = (mode = 'monitoring', theme = 'dark') => openPage(browser, backend, { pageId: 'ctl', mode, theme });
const stored = (id) => sql(backend.dbPath, `SELECT value FROM tags WHERE id = '${id}';`).trim();

function scene(page) {
  return page.evaluate(() => {
    const stage = window.Konva.stages.at(-1);
    const box = stage.container().getBoundingClientRect();
    const items = {};
    for (const node of stage.find('.canvas-item')) {
      const r = node.getClientRect();
      items[node.id()] = {
        texts: node.find('Text').map((t) => t.text()),
        fills: node.find('Rect').map((t) => t.fill()),
        screen: { x: box.left + r.x + r.width / 2, y: box.top + r.y + r.height / 2 },
      };
    }
    return items;
  });
}

const switchText = async (page, id) => (await scene(page))[id]?.texts[0];
const clickItem = async (page, id) => {
  const { screen } = (await scene(page))[id];
  await page.mouse.click(screen.x, screen.y);
};

describe('operator controls', () => {
  for (const theme of ['light', 'dark']) {
    for (const mode of ['edit', 'monitoring']) {
      it(`draw in ${theme} ${mode}: every type, no placeholder; screenshot kept`, async () => {
        const page = await open(mode, theme);
        const items = await until(async () => {
          const s = await scene(page);
          return (mode === 'edit' || s.tg.texts[0] === 'ON') && s;
        }, 'the drawn page');
        assert.deepEqual(kDrawn.filter(([type]) => !items[`d_${type}`] || items[`d_${type}`].texts.includes(type)).map(([type]) => type), []);
        assert.deepEqual(items.nav.texts, ['📦', '로직']);
        assert.deepEqual(items.d_NavButtonDark.texts, ['🔔', '알람']);
        assert.deepEqual(items.sched.texts, ['📅 Fan feedback']);
        assert.deepEqual(items.sched_none.texts, ['📅']);
        if (mode === 'edit') assert.ok(items.d_SettingButton.texts.includes('21.5 ℃'));
        else assert.equal(await page.getByTestId('setting-control').count(), 7);
        await page.screenshot({ path: path.join(kArtefacts, `controls-${theme}-${mode}.png`) });
        if (mode === 'monitoring') {
          // Zoomed in: the drawings and the HTML control over the set-point entries follow.
          for (let i = 0; i < 8; i += 1) await page.getByRole('button', { name: '확대 (Zoom In)' }).click();
          await until(async () => {
            const field = await page.locator('[data-html-symbol="d_SettingButton"]').boundingBox();
            const drawn = (await scene(page)).d_SettingButton.screen;
            return field && Math.abs(field.x + field.width / 2 - drawn.x) < 2 && Math.abs(field.y + field.height / 2 - drawn.y) < 2;
          }, 'the HTML control over its component');
          if (theme === 'dark') assert.equal(await page.locator('[data-html-symbol="set_none"]').getByTestId('setting-apply').count(), 1);
          await page.screenshot({ path: path.join(kArtefacts, `controls-${theme}-monitoring-zoomed.png`) });
        }
        await page.close();
      });
    }
  }

  it('a Button shows its pressed look at pointer down', async () => {
    const page = await open();
    const { screen } = (await scene(page)).d_Button;
    await page.mouse.move(screen.x, screen.y);
    await page.mouse.down();
    await until(() => page.evaluate(() => !!window.Konva.stages.at(-1).findOne('#d_Button').findOne('.pressed')), 'the pressed look');
    await page.mouse.up();
    await page.close();
  });

  it('set-point entry: keypad -> ENTER -> "설정 확인" naming the tag -> "예" after the countdown stores the clamped value', async () => {
    const page = await open();
    const field = page.locator('[data-html-symbol="set"]').getByTestId('setting-field');
    await until(async () => (await field.textContent()) === '20.0', 'the polled set point');
    await field.click();
    const keypad = page.getByTestId('numeric-keypad');
    await keypad.waitFor();
    const [f, k] = [await field.boundingBox(), await keypad.boundingBox()];
    assert.deepEqual([Math.round(k.x - (f.x + f.width)), Math.round(k.width), Math.round(k.height)], [12, 340, 480]);
    assert.equal(Math.round(k.y), Math.round(Math.min(308, Math.max(12, f.y + f.height / 2 - 240))));
    assert.equal(await keypad.getByTestId('keypad-header').textContent(), '급기 설정');
    assert.equal(await keypad.getByTestId('keypad-display').textContent(), '20.0');
    // Released over another key: nothing.
    const seven = await keypad.locator('[data-key="7"]').boundingBox();
    const eight = await keypad.locator('[data-key="8"]').boundingBox();
    await page.mouse.move(seven.x + 10, seven.y + 10);
    await page.mouse.down();
    await page.mouse.move(eight.x + 10, eight.y + 10);
    await page.mouse.up();
    assert.equal(await keypad.getByTestId('keypad-display').textContent(), '20.0');
    for (const key of ['4', '5']) await keypad.locator(`[data-key="${key}"]`).click();
    assert.equal(await keypad.getByTestId('keypad-display').textContent(), '45');
    await page.screenshot({ path: path.join(kArtefacts, 'controls-keypad.png') });
    await keypad.locator('[data-key="ENTER"]').click();
    const confirm = page.getByTestId('setting-confirm');
    await confirm.getByText('설정 확인').waitFor();
    assert.equal(await keypad.count(), 0);
    assert.equal(await confirm.getByTestId('confirm-current').textContent(), '현재 값20.0');
    assert.equal(await confirm.getByTestId('confirm-new').textContent(), '변경 값30.0');
    // The tag by its name; an output written from a browser waits out the approval countdown here.
    assert.equal(await confirm.getByTestId('confirm-tag').textContent(), 'Supply setpoint');
    const yes = confirm.getByTestId('confirm-yes');
    assert.match(await yes.textContent(), /^\d초 후 승인 가능\.\.\.$/);
    assert.equal(await yes.isDisabled(), true);
    await page.screenshot({ path: path.join(kArtefacts, 'controls-confirm.png') });
    await confirm.getByRole('button', { name: '예', exact: true }).click();
    // One question only, and the toast says the value written.
    await page.getByTestId('toast').filter({ hasText: 'Supply setpoint 30.0 적용완료' }).waitFor();
    assert.equal(await page.getByTestId('control-approval-dialog').count(), 0);
    await until(() => stored('sp') === '30', 'the stored set point');
    await until(async () => (await field.textContent()) === '30.0', 'the field following the tag');

    // The same value again: only the new value, no "현재 값".
    await field.click();
    await keypad.locator('[data-key="3"]').click();
    await keypad.locator('[data-key="0"]').click();
    await keypad.locator('[data-key="ENTER"]').click();
    await confirm.waitFor();
    assert.equal(await confirm.getByText('현재 값').count(), 0);
    assert.equal(await confirm.getByTestId('confirm-new').textContent(), '30.0');
    await confirm.getByRole('button', { name: '아니요' }).click();
    await confirm.waitFor({ state: 'detached' });
    await page.close();
  });

  it('while editing, a set-point bound to a tag shows no 0.0 it never read; a stored value still shows', async () => {
    const page = await open('edit');
    const items = await until(async () => {
      const s = await scene(page);
      return s.set && s.d_SettingButton?.texts.includes('21.5 ℃') && s;
    }, 'the drawn page');
    for (const id of ['set', 'set_edge', 'set_plain']) {
      assert.ok(!items[id].texts.some((text) => /^0\.0/.test(text)), `${id}: ${items[id].texts}`);
    }
    await page.close();
  });

  for (const [lang, fallback] of [['ko', '값 입력'], ['en', 'Enter value']]) {
    it(`the keypad's title is the component's label, else its tag's name, else "${fallback}", never the type's name (${lang})`, async () => {
      const page = await openPage(browser, backend, { pageId: 'ctl', mode: 'monitoring', beforeGo: (p) => p.addInitScript((l) => localStorage.setItem('scada_language', l), lang) });
      // The language is the origin's: the cases after this one read Korean.
      try {
        const keypad = page.getByTestId('numeric-keypad');
        // The tag's name comes with the first poll.
        await until(async () => (await page.locator('[data-html-symbol="set_plain"]').getByTestId('setting-field').textContent()) === '20.0', 'the polled set point');
        for (const [id, title] of [['set', '급기 설정'], ['set_plain', 'Supply setpoint'], ['set_edge', 'Supply setpoint'], ['set_free', fallback]]) {
          await page.locator(`[data-html-symbol="${id}"]`).getByTestId('setting-field').click();
          await keypad.waitFor();
          assert.deepEqual([id, await keypad.getByTestId('keypad-header').textContent()], [id, title]);
          const win = page.viewportSize();
          await page.mouse.click(win.width - 20, win.height - 20);
          await keypad.waitFor({ state: 'detached' });
        }
      } finally {
        await page.evaluate(() => localStorage.setItem('scada_language', 'ko'));
        await page.close();
      }
    });
  }

  it('input errors: no target, empty entry; a typed value is not overwritten by polls', async () => {
    const page = await open();
    await page.locator('[data-html-symbol="set_none"]').getByTestId('setting-apply').click();
    await page.getByTestId('toast').filter({ hasText: '명령을 전송할 대상 태그가 지정되지 않았습니다.' }).waitFor();
    assert.equal(await page.getByTestId('setting-confirm').count(), 0);

    const box = page.locator('[data-html-symbol="set_num"]');
    const input = box.getByTestId('setting-field');
    await until(async () => (await input.inputValue()) === '20.0', 'the polled set point');
    const widths = await box.evaluate((e) => [...e.querySelectorAll('[data-testid="setting-control"] > *')].map((c) => c.offsetWidth));
    // 3:1 of 200: the button floor(50) - 4 = 46, the field the rest less the gap of 6.
    assert.deepEqual(widths, [148, 46]);
    await input.fill('25');
    await pollAnswers(page);
    assert.equal(await input.inputValue(), '25');
    await input.press('Enter');
    const confirm = page.getByTestId('setting-confirm');
    assert.equal(await confirm.getByTestId('confirm-new').textContent(), '변경 값25.0℃');
    await page.mouse.click(5, 5);
    await confirm.waitFor({ state: 'detached' });
    await until(async () => (await input.inputValue()) === '20.0', 'the field following the tag again');
    await input.fill('');
    await input.press('Enter');
    await page.getByTestId('toast').filter({ hasText: '숫자를 입력해주세요.' }).waitFor();
    assert.equal(await confirm.count(), 0);
    assert.equal(stored('sp'), '20');
    await page.close();
  });

  it('keypad at the right edge opens left of the field; the header drags it; a click outside closes it', async () => {
    const page = await open();
    const field = page.locator('[data-html-symbol="set_edge"]').getByTestId('setting-field');
    await until(async () => (await field.textContent()) === '20.0', 'the polled set point');
    await field.click();
    const keypad = page.getByTestId('numeric-keypad');
    await keypad.waitFor();
    const [f, k] = [await field.boundingBox(), await keypad.boundingBox()];
    const win = page.viewportSize();
    if (f.x + f.width + 12 + 340 > win.width - 12) assert.equal(Math.round(f.x - 12 - 340), Math.round(k.x));
    else assert.fail(`the field is not near the right edge: ${JSON.stringify(f)}`);
    assert.ok(k.y >= 12 && k.y + k.height <= win.height - 12);
    await page.screenshot({ path: path.join(kArtefacts, 'controls-keypad-right-edge.png') });

    const header = await keypad.getByTestId('keypad-header').boundingBox();
    await page.mouse.move(header.x + 40, header.y + 10);
    await page.mouse.down();
    await page.mouse.move(header.x - 60, header.y + 40, { steps: 4 });
    await page.mouse.up();
    const moved = await keypad.boundingBox();
    assert.deepEqual([Math.round(moved.x - k.x), Math.round(moved.y - k.y)], [-100, 30]);
    // Dragged by touch too.
    const cdp = await page.context().newCDPSession(page);
    const from = { x: Math.round(moved.x + 40), y: Math.round(moved.y + 15) };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [from] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: from.x - 50, y: from.y + 20 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const touched = await keypad.boundingBox();
    assert.deepEqual([Math.round(touched.x - moved.x), Math.round(touched.y - moved.y)], [-50, 20]);
    // Dragged far off: kept 12 px inside.
    await page.mouse.move(touched.x + 40, touched.y + 10);
    await page.mouse.down();
    await page.mouse.move(-400, -400, { steps: 2 });
    await page.mouse.up();
    const kept = await keypad.boundingBox();
    assert.deepEqual([Math.round(kept.x), Math.round(kept.y)], [12, 12]);
    await page.mouse.click(win.width - 20, win.height - 20);
    await keypad.waitFor({ state: 'detached' });
    assert.equal(stored('sp'), '20');
    await page.close();
  });

  it('ScheduleButton: the session keys and the schedule route; without a tag, no selection', async () => {
    const page = await open();
    // The keys as the button writes them: the screen takes two of them away as it opens.
    await page.evaluate(() => {
      window.__scheduleKeys = {};
      const set = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (this === sessionStorage && key.startsWith('scada_schedule_')) window.__scheduleKeys[key] = value;
        return set.call(this, key, value);
      };
    });
    await clickItem(page, 'sched');
    // The screen has taken them: its individual tab is open.
    await page.waitForURL(/#\/monitor\/schedule\?(.*&)?tab=individual(&|$)/);
    const keys = await page.evaluate(() => ['nodeId', 'nodeName', 'viewMode', 'came_from_button'].map((k) => window.__scheduleKeys[`scada_schedule_${k}`] ?? null));
    assert.deepEqual(keys, ['fb', 'fb', 'individual', 'true']);
    // Taken once: the overview tab opens on a click and stays.
    await page.getByTestId('tab-overview').click();
    await page.waitForURL(/#\/monitor\/schedule\?(.*&)?tab=overview(&|$)/);
    await page.getByTestId('schedule-screen').locator('.tv-sched-tab.active[data-testid="tab-overview"]').waitFor();
    await page.goto(`${backend.baseUrl}index.html#/monitor/graphic`);
    await page.locator('[data-testid="active-page"][data-rendered-page="ctl"]').waitFor();
    await until(async () => (await scene(page)).sched_none, 'the page again');
    await clickItem(page, 'sched_none');
    // The frame may add the page to the route's query.
    await page.waitForURL(/#\/monitor\/schedule(\?|$)/);
    assert.equal(await page.evaluate(() => sessionStorage.getItem('scada_schedule_nodeId')), null);
    await page.close();
  });

  it('NavButtonDark opens its target page', async () => {
    const page = await open();
    await clickItem(page, 'nav');
    await page.locator('[data-testid="active-page"][data-rendered-page="p2"]').waitFor();
    await page.close();
  });

  // Last: the installed clock stays with the browser context.
  describe('on the test clock', () => {
    let page;
    before(async () => {
      page = await open();
      await page.clock.install();
    });
    after(async () => {
      await page.clock.resume();
      await page.close();
    });
    const poll = () => page.clock.runFor(1100);

    it('a ToggleSwitch on sts = 1 shows "OFF" at once, posts 0 after the 3 s approval and keeps "OFF"', async () => {
      await until(async () => {
        await poll();
        return (await switchText(page, 'tg')) === 'ON';
      }, 'the first poll');
      await clickItem(page, 'tg');
      assert.equal(await switchText(page, 'tg'), 'OFF');
      const approval = page.getByTestId('control-approval-dialog');
      await approval.waitFor();
      assert.equal(await approval.locator('button.tv-btn-primary').isDisabled(), true);
      await page.clock.runFor(3000);
      await approval.getByRole('button', { name: '승인', exact: true }).click();
      await until(() => stored('pump_cmd') === '0', 'the stored write');
      await poll();
      assert.equal(await switchText(page, 'tg'), 'OFF');
    });

    it('a cancelled approval shows the stored state again at once', async () => {
      sql(backend.dbPath, "UPDATE tags SET value = '1' WHERE id = 'pump_cmd';");
      await until(async () => {
        await page.clock.runFor(5000);
        return (await switchText(page, 'tg')) === 'ON';
      }, 'the stored 1');
      await clickItem(page, 'tg');
      assert.equal(await switchText(page, 'tg'), 'OFF');
      const approval = page.getByTestId('control-approval-dialog');
      await approval.getByRole('button', { name: '취소' }).click();
      await until(async () => (await switchText(page, 'tg')) === 'ON', 'the stored state');
      assert.equal(stored('pump_cmd'), '1');
    });

    it('with a status tag that does not follow, "OFF" holds 30 s, then the reported state returns', async () => {
      await clickItem(page, 'tg2');
      assert.equal(await switchText(page, 'tg2'), 'OFF');
      await until(() => stored('cmd') === '0', 'the stored command');
      for (let s = 0; s < 27; s += 3) {
        await page.clock.runFor(3000);
        assert.equal(await switchText(page, 'tg2'), 'OFF', `after ${s + 3} s`);
      }
      assert.equal(stored('fb'), '1');
      await until(async () => {
        await poll();
        return (await switchText(page, 'tg2')) === 'ON';
      }, 'the reported state after 30 s');
    });

    it('of four clicks within 5 s the fourth is refused and the switch shows the stored state at once', async () => {
      await page.clock.runFor(6000);
      assert.equal(await switchText(page, 'burst'), 'ON');
      const seen = [];
      for (let i = 0; i < 3; i += 1) {
        await clickItem(page, 'burst');
        seen.push(await switchText(page, 'burst'));
        await page.clock.runFor(300);
      }
      assert.deepEqual(seen, ['OFF', 'ON', 'OFF']);
      await until(() => stored('run') === '0', 'the third write');
      await clickItem(page, 'burst');
      await page.getByTestId('toast').filter({ hasText: '비정상 제어 패턴 감지' }).waitFor();
      assert.equal(await switchText(page, 'burst'), 'OFF');
      assert.equal(stored('run'), '0');
      await page.screenshot({ path: path.join(kArtefacts, 'controls-burst-refused.png') });
    });
  });
});
