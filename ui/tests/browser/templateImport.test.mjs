// Page templates in Chromium against the real application: every shipped template dropped on the
// import area of the page creation dialog, saved, and opened as a monitored page; a page's
// exported text dropped back; two files dropped at once; and the shipped icons as pictures.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { loggedInPage } from './chromium.mjs';
import { animationFrames, seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const kResources = path.resolve(import.meta.dirname, '../../../resources');

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite());
});

after(() => stopSuite(backend, browser));

// The shipped templates as they lie in resources/templates, folder by folder.
function shippedTemplates(folder = path.join(kResources, 'templates'), under = '') {
  const out = [];
  for (const name of readdirSync(folder).sort()) {
    const full = path.join(folder, name);
    if (statSync(full).isDirectory()) out.push(...shippedTemplates(full, under ? `${under}/${name}` : name));
    else if (name.endsWith('.sgx')) out.push({ folder: under, file: name, text: readFileSync(full, 'utf8') });
  }
  return out;
}

const artefactName = (text) => text.replace(/[\s/\\:*?"<>|&()]+/g, '_');

async function openEditor(activePageId) {
  const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
  await page.locator(`.tv-page-area[data-active-page="${activePageId}"]`).waitFor();
  await page.getByTestId('page-tab').first().waitFor();
  return { page, errors };
}

// Files dropped on the import area of the page creation dialog, as a hand drops them.
async function dropOnImportArea(page, files) {
  await page.getByTestId('page-add').click();
  const dialog = page.getByTestId('page-create-dialog');
  await dialog.waitFor();
  const transfer = await page.evaluateHandle((list) => {
    const data = new DataTransfer();
    for (const f of list) data.items.add(new File([f.text], f.name, { type: 'application/json' }));
    return data;
  }, files);
  const area = dialog.getByTestId('sgx-import');
  await area.dispatchEvent('dragover', { dataTransfer: transfer });
  await area.dispatchEvent('drop', { dataTransfer: transfer });
  await dialog.waitFor({ state: 'detached' });
}

// The page as the application keeps it (the browser road writes no project files): its
// template export from the tab's context menu.
async function exportedPage(page, pageId) {
  const download = page.waitForEvent('download');
  await page.locator(`[data-testid="page-tab"][data-page-id="${pageId}"]`).click({ button: 'right' });
  await page.getByTestId('page-context-menu').getByRole('menuitem', { name: '템플릿 저장' }).click();
  const file = await download;
  const text = readFileSync(await file.path(), 'utf8');
  return { name: file.suggestedFilename(), text, template: JSON.parse(text) };
}

// To monitoring (a browser saves nothing): the active page is shown as an operator sees it.
async function monitor(page, pageId) {
  await page.getByTestId('mode-button').click();
  await page.getByTestId('confirm-dialog').getByRole('button', { name: '감시 모드로 전환' }).click();
  await page.locator(`.tv-app[data-mode="monitoring"] [data-testid="active-page"][data-rendered-page="${pageId}"]`).waitFor();
}

const tabIds = (page) => page.getByTestId('page-tab').evaluateAll((tabs) => tabs.map((t) => t.dataset.pageId));
const idsOf = (components) => components.map((c) => c.id);

describe('shipped templates', () => {
  it('each dropped on the import area becomes a page with fresh ids, shown in monitoring; screenshots kept', async () => {
    const templates = shippedTemplates();
    assert.ok(templates.length > 0, 'no template in resources/templates');
    seedPages(backend, [{ id: 'home', name: 'Home', components: [] }]);
    for (const t of templates) {
      const { page, errors } = await openEditor('home');
      await dropOnImportArea(page, [{ name: t.file, text: t.text }]);
      const id = await until(async () => (await tabIds(page)).find((x) => x !== 'home'), `the page of ${t.file}`);
      await page.locator(`.tv-page-area[data-active-page="${id}"]`).waitFor();

      const shipped = JSON.parse(t.text);
      const components = Array.isArray(shipped) ? shipped : shipped.components;
      const { template: kept } = await exportedPage(page, id);
      assert.equal(kept.name, (!Array.isArray(shipped) && shipped.name) || t.file.replace(/\.sgx$/, ''), t.file);
      assert.deepEqual(kept.components.map((c) => c.type), components.map((c) => c.type), t.file);
      // Fresh ids of the type's form, none the file's own; the file's canvas settings stay behind.
      const fileIds = new Set(idsOf(components));
      for (const c of kept.components) {
        assert.match(c.id, new RegExp(`^${c.type}_\\d+_[0-9a-z]{9}(_\\d+)?$`), t.file);
        assert.ok(!fileIds.has(c.id), `${t.file}: ${c.id} kept`);
      }
      assert.equal(new Set(idsOf(kept.components)).size, kept.components.length, t.file);
      assert.deepEqual(kept.canvasSettings, {}, t.file);
      // Otherwise as shipped; a pipe's bound ends name the copies of its equipment.
      const newIdOf = new Map(components.map((c, i) => [c.id, kept.components[i].id]));
      const ends = (c, rename) =>
        c.type === 'ConnectedPipe'
          ? { ...c, startComponentId: rename(c.startComponentId), endComponentId: rename(c.endComponentId) }
          : c;
      // A Text in edit mode fits its box to its text, as it does on any page.
      const bare = ({ id, ...rest }) => {
        if (rest.type !== 'Text') return rest;
        const { width, height, ...text } = rest;
        return text;
      };
      assert.deepEqual(
        kept.components.map(bare),
        components.map((c) => ends(c, (x) => newIdOf.get(x) ?? x)).map(bare),
        `${t.file}: the components as shipped`,
      );

      await monitor(page, id);
      // The toasts shown now are closed by their own buttons before the picture; a toast on its
      // way out moves and goes by itself, and the page may raise new ones meanwhile.
      for (const close of await page.getByTestId('toast').getByRole('button').elementHandles()) {
        await close.click({ force: true }).catch(() => undefined);
      }
      await animationFrames(page);
      await page.screenshot({ path: path.join(kArtefacts, `template-${artefactName(t.folder)}-${artefactName(t.file.replace(/\.sgx$/, ''))}.png`) });
      assert.deepEqual(errors, [], t.file);
      await page.close();
    }
  });
});

describe('export and import', () => {
  const kPumpA = { id: 'pa', type: 'CentrifugalPump', x: 100, y: 200, width: 60, height: 60, name: 'P1', tags: {} };
  const kPumpB = { id: 'pb', type: 'CentrifugalPump', x: 500, y: 200, width: 60, height: 60, name: 'P2', tags: {} };
  const kPipe = {
    id: 'pipe', type: 'ConnectedPipe', x: 0, y: 0, width: 0, height: 0,
    startComponentId: 'pa', startPort: 'right', endComponentId: 'pb', endPort: 'left',
    waypoints: [{ x: 300, y: 600 }, { x: 320, y: 600 }],
    style: { stroke: '#2563eb', strokeWidth: 6 },
  };
  const kSettings = { basePrefix: 'AHU_BASE', prefixOptions: 'AHU_1,AHU_2', fixedPrefix: '' };

  it('a page named a/b:c is saved as a_b_c.sgx; dropped back it gives new ids, no canvas settings and connected pipes', async () => {
    seedPages(backend, [
      { id: 'abc', name: 'a/b:c', components: [kPumpA, kPumpB, kPipe], canvasSettings: kSettings },
      { id: 'home', name: 'Home', components: [] },
    ]);
    const { page, errors } = await openEditor('abc');
    const file = await exportedPage(page, 'abc');
    assert.equal(file.name, 'a_b_c.sgx');
    const { text, template: exported } = file;
    assert.deepEqual(Object.keys(exported), ['version', 'type', 'name', 'components', 'canvasSettings']);
    assert.deepEqual(exported.components, [kPumpA, kPumpB, kPipe]);
    assert.deepEqual(exported.canvasSettings, kSettings);
    assert.equal(text, JSON.stringify(exported, null, 2));

    await dropOnImportArea(page, [{ name: file.name, text }]);
    const id = await until(async () => (await tabIds(page)).find((x) => x !== 'home' && x !== 'abc'), 'the imported page');
    await page.locator(`.tv-page-area[data-active-page="${id}"]`).waitFor();
    // The pipe is drawn from one copy's right port to the other's left port (unbound, it would
    // keep its own two points, x 300 to 320).
    const xs = await until(
      () =>
        page.evaluate(() => {
          const stage = window.Konva?.stages?.at(-1);
          const item = stage?.find('.canvas-item').find((n) => n.id().startsWith('ConnectedPipe_'));
          const path = item?.findOne('.pipe-path');
          if (!path || !path.data()) return null;
          const box = path.getClientRect({ relativeTo: stage });
          return [box.x, box.x + box.width];
        }),
      'the drawn pipe',
    ).catch(async (e) => {
      throw new Error(`${e.message}: ${await page.evaluate(() => JSON.stringify(window.Konva?.stages?.map((st) => st.find('.canvas-item').map((n) => [n.id(), n.find('.pipe-path').map((k) => k.data())]))))}`);
    });
    assert.ok(Math.min(...xs) <= 170 && Math.max(...xs) >= 490, `pipe drawn at x ${xs}`);
    await page.screenshot({ path: path.join(kArtefacts, 'template-round-trip.png') });
    const { template: saved } = await exportedPage(page, id);
    assert.equal(saved.name, 'a/b:c');
    assert.deepEqual(saved.canvasSettings, {});
    const [a, b, pipe] = saved.components;
    for (const c of saved.components) assert.ok(!['pa', 'pb', 'pipe'].includes(c.id), c.id);
    assert.match(a.id, /^CentrifugalPump_\d+_[0-9a-z]{9}$/);
    assert.match(pipe.id, /^ConnectedPipe_\d+_[0-9a-z]{9}$/);
    assert.deepEqual([pipe.startComponentId, pipe.startPort, pipe.endComponentId, pipe.endPort], [a.id, 'right', b.id, 'left']);
    assert.deepEqual({ ...a, id: 'pa' }, kPumpA);
    // The source page is as it was.
    assert.deepEqual((await exportedPage(page, 'abc')).template, exported);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('two files dropped at once in one millisecond make two pages with distinct ids', async () => {
    seedPages(backend, [{ id: 'home', name: 'Home', components: [] }]);
    const { page, errors } = await openEditor('home');
    await page.clock.install();
    await page.clock.pauseAt(new Date(Date.now() + 60_000));
    const file = (name, components) => ({ name: `${name}.sgx`, text: JSON.stringify({ version: '1.0', type: 'scada_template', name, components }) });
    await dropOnImportArea(page, [
      file('Boiler', [{ id: 'x', type: 'Boiler', x: 10, y: 10, width: 80, height: 80 }]),
      { name: 'Pumps.sgx', text: JSON.stringify([{ id: 'x', type: 'CentrifugalPump', x: 10, y: 10, width: 60, height: 60 }]) },
    ]);
    await until(async () => (await tabIds(page)).length === 3, 'two new tabs').catch(async (e) => {
      throw new Error(`${e.message}: ${JSON.stringify(await tabIds(page))} ${await page.getByTestId('toast').allTextContents()}`);
    });
    const [, first, second] = await tabIds(page);
    assert.match(first, /^page_\d+$/);
    assert.equal(second, `${first}_1`);
    const boiler = (await exportedPage(page, first)).template;
    const pumps = (await exportedPage(page, second)).template;
    assert.deepEqual([boiler.name, pumps.name], ['Boiler', 'Pumps']);
    assert.deepEqual([boiler.components[0].type, pumps.components[0].type], ['Boiler', 'CentrifugalPump']);
    assert.notEqual(boiler.components[0].id, pumps.components[0].id);
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe('shipped icons', () => {
  it('each of the icons folder loads as an 18 x 18 picture from the web server; a sheet of them kept', async () => {
    const names = readdirSync(path.join(kResources, 'icons')).filter((n) => n.endsWith('.svg')).sort();
    const page = await browser.context.newPage();
    await page.goto(backend.baseUrl + 'index.html');
    const sizes = await page.evaluate(async (list) => {
      document.body.replaceChildren();
      document.body.style.cssText =
        'margin:0;background:#fff;display:grid;grid-template-columns:repeat(15,80px);grid-auto-rows:96px;gap:4px;padding:8px;width:max-content;height:auto';
      return Promise.all(
        list.map(async (name) => {
          const cell = document.createElement('figure');
          cell.style.cssText = 'margin:0;font:9px sans-serif;text-align:center;overflow:hidden;width:80px;display:flex;flex-direction:column;align-items:center;gap:2px';
          // The icon at its own size, then three times larger for the eye.
          const image = new Image();
          image.src = `icons/${encodeURIComponent(name)}`;
          const large = new Image(54, 54);
          large.src = image.src;
          const caption = document.createElement('span');
          caption.textContent = name.replace(/\.svg$/, '');
          cell.append(image, large, caption);
          document.body.append(cell);
          try {
            await image.decode();
            return [name, image.naturalWidth, image.naturalHeight];
          } catch {
            return [name, 0, 0];
          }
        }),
      );
    }, names);
    assert.equal(sizes.length, 105);
    assert.deepEqual(sizes.filter(([, w, h]) => w !== 18 || h !== 18), []);
    await page.screenshot({ path: path.join(kArtefacts, 'shipped-icons.png'), fullPage: true });
    await page.close();
  });
});
