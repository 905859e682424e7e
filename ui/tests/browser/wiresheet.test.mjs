// The wire-sheet editor in Chromium against the real application: blocks placed, wired, copied,
// exported and imported in edit mode; live values from the browser's own runtime in monitoring,
// with nothing posted to the plant.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { openPage, seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite());
  seedPages(backend, [{ id: 'p1', name: 'Plant', components: [] }]);
});

after(() => stopSuite(backend, browser));

// The editor's stage and where a block's pin is on the screen.
const stageOf = () => window.Konva.stages.find((s) => s.container().closest('[data-testid="wiresheet-editor"]'));

async function pinAt(page, blockId, side, index) {
  return page.evaluate(
    ({ blockId, side, index, stageSrc }) => {
      const stage = new Function(`return (${stageSrc})()`)();
      const block = stage.findOne(`#${blockId}`);
      const pins = block.find('.ws-pin').filter((p) => (side === 'in' ? p.x() === 0 : p.x() > 0));
      const at = pins[index].getAbsolutePosition();
      const rect = stage.container().getBoundingClientRect();
      return { x: rect.left + at.x, y: rect.top + at.y };
    },
    { blockId, side, index, stageSrc: stageOf.toString() },
  );
}

const blockIds = (page) =>
  page.evaluate((stageSrc) => {
    const stage = new Function(`return (${stageSrc})()`)();
    return stage.find('.ws-block').map((b) => ({ id: b.id(), x: b.x(), y: b.y() }));
  }, stageOf.toString());

const counts = async (page) => [await page.getByTestId('ws-block-count').textContent(), await page.getByTestId('ws-wire-count').textContent()];

describe('wire-sheet editor', () => {
  it('places, wires, copies, deletes and undoes blocks, exports and refuses a bad import; screenshot kept', async () => {
    const page = await openPage(browser, backend, { pageId: 'p1', mode: 'edit' });
    await page.getByTestId('view-logic').click();
    await page.getByTestId('wiresheet-editor').waitFor();
    // Dropped from the palette at known places (a click places a block at a random one).
    const canvas = page.locator('.tv-ws-canvas');
    await page.getByTestId('ws-item-NumericPoint').dragTo(canvas, { targetPosition: { x: 120, y: 120 } });
    await page.getByTestId('ws-item-Add').dragTo(canvas, { targetPosition: { x: 520, y: 140 } });
    await until(async () => (await blockIds(page)).length === 2, 'two blocks');
    const [point, add] = await blockIds(page);
    const from = await pinAt(page, point.id, 'out', 0);
    const to = await pinAt(page, add.id, 'in', 0);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2, { steps: 4 });
    await page.mouse.move(to.x, to.y, { steps: 4 });
    await page.mouse.up();
    await until(async () => (await counts(page))[1] === '연결: 1', 'the wire');
    assert.deepEqual(await counts(page), ['블록: 2', '연결: 1']);

    // A second wire into the same input replaces the first.
    const again = await pinAt(page, point.id, 'out', 0);
    await page.mouse.move(again.x, again.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 6 });
    await page.mouse.up();
    assert.deepEqual(await counts(page), ['블록: 2', '연결: 1']);

    // Select both with a band, copy, paste twice: the second copy 80 units from the first.
    const box = await page.locator('.tv-ws-canvas').boundingBox();
    await page.mouse.move(box.x + 5, box.y + 5);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width - 250, box.y + box.height - 200, { steps: 5 });
    await page.mouse.up();
    await page.getByTestId('wiresheet-editor').focus();
    await page.keyboard.press('Control+c');
    await page.keyboard.press('Control+v');
    await page.keyboard.press('Control+v');
    await until(async () => (await counts(page))[0] === '블록: 6', 'the two pastes');
    assert.deepEqual(await counts(page), ['블록: 6', '연결: 3']);
    const placed = await blockIds(page);
    const original = placed.find((b) => b.id === add.id);
    assert.ok(placed.some((b) => b.x === original.x + 80 && b.y === original.y + 80), `a copy 80 units from the original: ${JSON.stringify(placed)}`);

    // Delete the pasted selection, then undo it.
    await page.keyboard.press('Delete');
    await until(async () => (await counts(page))[0] === '블록: 4', 'the delete');
    assert.deepEqual(await counts(page), ['블록: 4', '연결: 2']);
    await page.keyboard.press('Control+z');
    await until(async () => (await counts(page))[0] === '블록: 6', 'the undo');
    assert.deepEqual(await counts(page), ['블록: 6', '연결: 3']);

    const download = page.waitForEvent('download');
    await page.getByTestId('ws-export').click();
    const file = await download;
    assert.match(file.suggestedFilename(), /^logic_\d+\.slx$/);
    const exported = JSON.parse(await (await file.createReadStream()).toArray().then((parts) => Buffer.concat(parts).toString('utf8')));
    assert.equal(exported.nodes.length, 6);
    assert.equal(exported.connections.length, 3);
    await until(async () => (await page.getByTestId('alert-dialog').textContent())?.includes('로직 파일을 성공적으로 내보냈습니다.'), 'the export message');
    await page.getByTestId('alert-dialog').getByRole('button', { name: '확인' }).click();
    await page.getByTestId('alert-dialog').waitFor({ state: 'detached' });

    await page.screenshot({ path: path.join(kArtefacts, 'wiresheet-edit.png') });
    await page.getByTestId('ws-import-file').setInputFiles({ name: 'bad.slx', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify({ nodes: [] })) });
    await until(async () => (await page.getByTestId('alert-dialog').textContent())?.includes('잘못된 형식의 로직 파일입니다.'), 'the refusal');
    await page.getByTestId('alert-dialog').getByRole('button', { name: '확인' }).click();
    assert.deepEqual(await counts(page), ['블록: 6', '연결: 3']);
    await page.close();
  });

  it('appends a library template as an independent copy and marks its display-only blocks', async () => {
    const page = await openPage(browser, backend, { pageId: 'p1', mode: 'edit' });
    await page.getByTestId('view-logic').click();
    await page.getByTestId('ws-tab-library').click();
    const card = page.getByTestId('ws-template-co_ventilation');
    assert.match(await card.textContent(), /블록 11개 · 연결 10개/);
    assert.match(await card.textContent(), /화면 전용/);
    await card.click();
    // A sheet left by an earlier case asks first: replace it.
    await until(async () => (await page.getByTestId('alert-dialog').count()) + (await page.getByTestId('confirm-dialog').count()) > 0, 'the template question or message');
    if ((await page.getByTestId('confirm-dialog').count()) > 0) await page.getByTestId('confirm-dialog').getByRole('button', { name: '덮어쓰기 (Overwrite)' }).click();
    await page.getByTestId('alert-dialog').getByRole('button').first().click();
    assert.deepEqual(await counts(page), ['블록: 11', '연결: 10']);
    // Escape answers the question with its cancel: the sheet stays as it is.
    await card.click();
    await page.getByTestId('confirm-dialog').waitFor();
    await page.keyboard.press('Escape');
    await page.getByTestId('confirm-dialog').waitFor({ state: 'detached' });
    assert.equal(await page.getByTestId('alert-dialog').count(), 0);
    assert.deepEqual(await counts(page), ['블록: 11', '연결: 10']);
    await card.click();
    await page.getByTestId('confirm-dialog').getByRole('button', { name: '추가 (Append)' }).click();
    await page.getByTestId('alert-dialog').getByRole('button').first().click();
    assert.deepEqual(await counts(page), ['블록: 22', '연결: 20']);
    const ids = (await blockIds(page)).map((b) => b.id);
    assert.equal(new Set(ids).size, 22);
    assert.ok(await page.evaluate((stageSrc) => new Function(`return (${stageSrc})()`)().find('.ws-display-only').length >= 6, stageOf.toString()));
    await page.screenshot({ path: path.join(kArtefacts, 'wiresheet-template.png') });
    await page.close();
  });
});

describe('live values in a browser', () => {
  it('runs the sheet on the polled values and shows them, posting nothing; screenshot kept', async () => {
    writeFileSync(
      path.join(backend.home, 'wiresheet.sws'),
      JSON.stringify({
        p1: {
          nodes: [
            { id: 'k', type: 'Constant', x: 80, y: 80, label: '상수', config: { value: 5 } },
            { id: 'm', type: 'Multiply', x: 340, y: 80, label: '곱', config: { in2: 3 } },
            { id: 'o', type: 'AnalogWritable', x: 600, y: 80, label: '출력', config: { tagId: 'AO_1' } },
          ],
          connections: [
            { id: 'w1', fromNode: 'k', fromPin: 'out', toNode: 'm', toPin: 'in1' },
            { id: 'w2', fromNode: 'm', fromPin: 'out', toNode: 'o', toPin: 'in1' },
          ],
        },
      }),
    );
    const posted = [];
    const page = await openPage(browser, backend, {
      pageId: 'p1',
      mode: 'monitoring',
      beforeGo: async (p) => {
        p.on('request', (r) => {
          if (r.method() === 'POST' && /\/api\/(control|tags\/write)/.test(r.url())) posted.push(r.url());
        });
      },
    });
    await page.locator('.tv-menu-title', { hasText: '설정 조회(S)' }).click();
    await page.getByRole('menuitem', { name: '로직설계(W)... (읽기전용)' }).click();
    await page.getByTestId('logic-designer').waitFor();
    const live = () =>
      page.evaluate((stageSrc) => {
        const stage = new Function(`return (${stageSrc})()`)();
        return stage ? stage.find('.ws-live').map((n) => n.text()) : [];
      }, stageOf.toString());
    await until(async () => (await live()).includes('15'), 'the runtime\'s values on the sheet');
    assert.deepEqual((await live()).sort(), ['15', '15', '5']);
    await page.screenshot({ path: path.join(kArtefacts, 'wiresheet-live.png') });
    assert.deepEqual(posted, []);
    await page.close();
  });
});
