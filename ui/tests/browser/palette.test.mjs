// The component palette and the insert dialogs in Chromium against the real application: the
// palette docks, floats and docks again by its title; a large picture inserted through "이미지
// 삽입" is kept fitted within 800 x 800 as WebP and lands on the page; an SVG with scripts
// imported into the palette is shown as a picture and runs nothing.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';
import { deflateSync } from 'node:zlib';

import { loggedInPage } from './chromium.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

// Drawings of our own for the custom tab.
const kPumpSvg =
  '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 80 80"><circle cx="40" cy="44" r="26" fill="#0ea5e9" stroke="#0c4a6e" stroke-width="4"/><rect x="36" y="6" width="28" height="14" fill="#0c4a6e"/><circle cx="40" cy="44" r="8" fill="#e0f2fe"/></svg>';
const kTankSvg =
  '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 80 80"><rect x="14" y="8" width="52" height="66" rx="10" fill="#e2e8f0" stroke="#334155" stroke-width="4"/><rect x="18" y="40" width="44" height="30" rx="6" fill="#38bdf8"/></svg>';

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite());
});

after(() => stopSuite(backend, browser));

beforeEach(() => {
  writeFileSync(path.join(backend.home, 'pages.spg'), JSON.stringify([{ id: 'plant', name: 'Plant', components: [] }]));
  writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId: 'plant' }));
});

// A PNG of the given size (horizontal bands), encoded here.
function png(width, height) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([len, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth
  header[9] = 2; // RGB
  const row = Buffer.alloc(1 + width * 3);
  const rows = [];
  for (let y = 0; y < height; y++) {
    const band = Math.floor(y / 300) % 2 === 0;
    row.fill(0);
    for (let x = 0; x < width; x++) row.set(band ? [14, 165, 233] : [226, 232, 240], 1 + x * 3);
    rows.push(Buffer.from(row));
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(Buffer.concat(rows))),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

async function openEditor() {
  const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
  await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
  await page.locator('.tv-page-area[data-active-page="plant"]').waitFor();
  return page;
}

async function menu(page, title, entry) {
  await page.locator('.tv-menu-title', { hasText: title }).click();
  await page.locator('.tv-menu-item', { hasText: entry }).click();
}

async function openPalette(page) {
  await menu(page, '도구(T)', '그래픽 라이브러리(B)...');
  const palette = page.getByTestId('palette-window');
  await palette.waitFor();
  return palette;
}

describe('palette window', () => {
  it('opens docked, floats when its title is pulled away, docks when released 30 px from the edge; screenshots kept', async () => {
    const page = await openEditor();
    const palette = await openPalette(page);
    const width = page.viewportSize().width;
    assert.equal(await palette.getAttribute('data-form'), 'docked');
    let box = await palette.boundingBox();
    assert.equal(Math.round(box.x + box.width), width);
    assert.equal(Math.round(box.width), 380);
    // Two pictures of the engineer's own in the custom tab, and a stored search.
    await palette.getByRole('tab', { name: '커스텀' }).click();
    await palette.getByTestId('palette-image-input').setInputFiles([
      { name: 'pump.svg', mimeType: 'image/svg+xml', buffer: Buffer.from(kPumpSvg) },
      { name: 'tank.svg', mimeType: 'image/svg+xml', buffer: Buffer.from(kTankSvg) },
    ]);
    await palette.getByTestId('palette-item').nth(1).waitFor();
    const search = palette.getByRole('textbox', { name: '검색' });
    await search.fill('pump');
    await search.press('Enter');
    assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('scada_recent_searches'))), ['pump']);
    assert.deepEqual(await palette.getByTestId('palette-item').allTextContents(), ['pump']);
    await palette.getByRole('button', { name: '지우기' }).click();
    await search.focus();
    await palette.getByTestId('palette-recent').getByText('최근 검색어 (최대 10개)').waitFor();
    await page.screenshot({ path: path.join(kArtefacts, 'palette-docked.png') });

    // Pulled left of width - 0.8 x 380 it floats.
    const title = await page.getByTestId('palette-title').boundingBox();
    const grab = { x: title.x + 60, y: title.y + title.height / 2 };
    await page.mouse.move(grab.x, grab.y);
    await page.mouse.down();
    await page.mouse.move(grab.x - 350, grab.y + 40, { steps: 10 });
    await page.mouse.up();
    assert.equal(await palette.getAttribute('data-form'), 'floating');
    box = await palette.boundingBox();
    assert.ok(width - (box.x + box.width) > 60, `right edge ${box.x + box.width}`);
    await page.screenshot({ path: path.join(kArtefacts, 'palette-floating.png') });

    // Its right edge 30 px from the window's: the dock preview shows, and the release docks it.
    const from = { x: box.x + 60, y: box.y + title.height / 2 };
    const dx = width - 30 - (box.x + box.width);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(from.x + dx, from.y + 20, { steps: 10 });
    await page.getByTestId('palette-dock-preview').waitFor();
    assert.equal(await palette.getAttribute('data-form'), 'floating');
    await page.mouse.up();
    assert.equal(await palette.getAttribute('data-form'), 'docked');
    await page.getByTestId('palette-dock-preview').waitFor({ state: 'detached' });
    box = await palette.boundingBox();
    assert.equal(Math.round(box.x + box.width), width);

    // The corner grip never makes it smaller than 200 x 200.
    const corner = await page.getByTestId('palette-grip-corner').boundingBox();
    await page.mouse.move(corner.x + corner.width / 2, corner.y + corner.height / 2);
    await page.mouse.down();
    await page.mouse.move(corner.x - 500, corner.y - 800, { steps: 5 });
    await page.mouse.up();
    box = await palette.boundingBox();
    assert.deepEqual([Math.round(box.width), Math.round(box.height)], [200, 200]);

    await palette.getByRole('button', { name: '닫기' }).click();
    await palette.waitFor({ state: 'detached' });
    await page.close();
  });

  it('an SVG with scripts imported into the palette is shown as a picture and runs nothing; a click arms it, Escape disarms', async () => {
    const page = await openEditor();
    const title = await page.title();
    const palette = await openPalette(page);
    await palette.getByRole('tab', { name: '커스텀' }).click();
    const svg = [
      '<svg xmlns="http://www.w3.org/2000/svg" width="80" height="80" onload="window.top.__pwned = 1; top.document.title = \'pwned\'">',
      '<script>window.top.__pwned = 2; top.document.title = "pwned";</script>',
      '<rect width="80" height="80" fill="#0ea5e9" onmouseover="window.top.__pwned = 3"/>',
      '</svg>',
    ].join('');
    await palette.getByTestId('palette-image-input').setInputFiles({ name: 'trap.svg', mimeType: 'image/svg+xml', buffer: Buffer.from(svg) });
    const item = palette.getByTestId('palette-item').filter({ hasText: 'trap' });
    await item.waitFor();
    const picture = item.locator('img');
    assert.match(await picture.getAttribute('src'), /^data:image\/svg\+xml;charset=utf-8,/);
    await page.waitForFunction(() => [...document.querySelectorAll('[data-testid="palette-item"] img')].every((img) => img.complete && img.naturalWidth > 0));
    await item.hover();
    // The preview shows it again, as a picture too.
    await item.click({ button: 'right' });
    const preview = page.getByTestId('palette-preview');
    await preview.getByText('trap 미리보기').waitFor();
    await page.waitForFunction(() => {
      const img = document.querySelector('[data-testid="palette-preview"] img');
      return img && img.complete && img.naturalWidth > 0;
    });
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    assert.equal(await page.title(), title);
    assert.equal(await page.locator('svg script, svg[onload]').count(), 0);

    // A drag carries the image with its SVG text.
    await page.evaluate(() => {
      document.addEventListener('dragover', (e) => e.preventDefault(), true);
      document.addEventListener(
        'drop',
        (e) => {
          window.__dropped = { type: e.dataTransfer.getData('componentType'), name: e.dataTransfer.getData('customImageName'), svg: e.dataTransfer.getData('customSvgContent') };
          e.preventDefault();
          e.stopPropagation();
        },
        true,
      );
    });
    await item.dragTo(page.locator('.tv-page-area'), { targetPosition: { x: 200, y: 200 } });
    assert.deepEqual(await page.evaluate(() => window.__dropped), { type: 'CustomImage', name: 'trap', svg });
    assert.equal(await page.evaluate(() => window.__pwned), undefined);

    // "이미지 삭제" is offered for a user graphic; first arm and disarm it.
    await page.mouse.click(5, 400);
    await preview.waitFor({ state: 'detached' });
    await item.click();
    assert.equal(await item.getAttribute('data-armed'), 'true');
    await page.keyboard.press('Escape');
    assert.equal(await item.getAttribute('data-armed'), 'false');
    await item.click({ button: 'right' });
    await preview.getByRole('button', { name: '이미지 삭제' }).click();
    await item.waitFor({ state: 'detached' });

    // The side panel's "그래픽" tab holds the palette too.
    await page.getByTestId('side-tab-library').click();
    await page.getByTestId('palette-embedded').getByRole('tab', { name: '시스템' }).waitFor();
    await page.close();
  });
});

describe('insert dialogs', () => {
  it('a 4000 x 3000 PNG is kept as an 800 x 600 WebP and a click inserts it on the page', async () => {
    const page = await openEditor();
    await menu(page, '도구(T)', '이미지 삽입(I)...');
    const dialog = page.getByTestId('insert-image-dialog');
    await dialog.getByText('이미지가 없습니다').waitFor();
    await dialog.getByTestId('insert-image-input').setInputFiles({ name: 'plant-photo.png', mimeType: 'image/png', buffer: png(4000, 3000) });
    await dialog.getByTestId('insert-image-tile').waitFor();
    assert.equal(await dialog.getByTestId('insert-image-count').textContent(), 'WebP, PNG, JPG, JPEG, BMP 지원 · 1개 이미지');
    const stored = JSON.parse(await page.evaluate(() => sessionStorage.getItem('scada_user_images')));
    assert.equal(stored.length, 1);
    assert.match(stored[0].id, /^img_\d+_[0-9a-z]{4}$/);
    assert.equal(stored[0].name, 'plant-photo');
    assert.equal(stored[0].fileName, 'plant-photo.png');
    assert.match(stored[0].src, /^data:image\/webp;base64,/);
    const size = await page.evaluate(
      (src) =>
        new Promise((resolve) => {
          const img = new Image();
          img.onload = () => resolve([img.naturalWidth, img.naturalHeight]);
          img.src = src;
        }),
      stored[0].src,
    );
    assert.deepEqual(size, [800, 600]);

    await dialog.getByTestId('insert-image-tile').click();
    await dialog.waitFor({ state: 'detached' });
    // The page shows an image component of the inserted picture.
    const placed = await page.waitForFunction(() => {
      const stage = window.Konva?.stages?.at(-1);
      const node = stage?.find('.canvas-item').find((n) => /^comp_\d+$/.test(n.id()));
      return node ? { id: node.id(), x: node.x(), y: node.y() } : null;
    });
    const facts = await placed.jsonValue();
    assert.deepEqual([facts.x, facts.y], [100, 100]);

    // The list stays for the session; Escape closes the dialog.
    await menu(page, '도구(T)', '이미지 삽입(I)...');
    await dialog.getByTestId('insert-image-tile').waitFor();
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await page.close();
  });

  it('two frames play and stop, and "캔버스에 삽입" puts the animation on the page', async () => {
    const page = await openEditor();
    await menu(page, '도구(T)', '애니메이션 삽입...');
    const dialog = page.getByTestId('insert-animation-dialog');
    await dialog.getByText('프레임 이미지를 추가하세요').waitFor();
    assert.equal(await dialog.getByRole('button', { name: '캔버스에 삽입' }).isDisabled(), true);
    await dialog.getByTestId('insert-frame-input').setInputFiles([
      { name: 'pump.svg', mimeType: 'image/svg+xml', buffer: Buffer.from(kPumpSvg) },
      { name: 'tank.svg', mimeType: 'image/svg+xml', buffer: Buffer.from(kTankSvg) },
    ]);
    await dialog.getByText('2개 프레임').waitFor();
    assert.deepEqual(await dialog.getByTestId('insert-frame-tile').allTextContents(), ['#1', '#2']);
    await dialog.getByRole('button', { name: '미리보기' }).click();
    await dialog.getByRole('button', { name: '정지' }).click();
    await dialog.getByRole('button', { name: '캔버스에 삽입' }).click();
    await dialog.waitFor({ state: 'detached' });
    await page.waitForFunction(() => window.Konva?.stages?.at(-1)?.find('.canvas-item').some((n) => /^comp_\d+$/.test(n.id())));
    await page.close();
  });
});
