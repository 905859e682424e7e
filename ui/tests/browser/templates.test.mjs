// The shipped page templates opened as pages of a project in Chromium against the real back end:
// every component of each template draws on the canvas of the editor and nothing fails; a screenshot of each is
// kept for review.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { animationFrames, openPage, seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const kTemplates = path.resolve(import.meta.dirname, '../../../resources/templates');

// The canvas pages (the native dashboards are screens of their own).
const kShipped = readdirSync(kTemplates, { withFileTypes: true })
  .filter((d) => d.isDirectory())
  .flatMap((d) => readdirSync(path.join(kTemplates, d.name)).map((file) => ({ folder: d.name, file, template: JSON.parse(readFileSync(path.join(kTemplates, d.name, file), 'utf8')) })))
  .filter((t) => t.template.type === 'scada_template');

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: [] }));
});

after(() => stopSuite(backend, browser));

describe('shipped templates as pages', () => {
  for (const [i, { folder, file, template }] of kShipped.entries()) {
    it(`${folder}/${file} draws all ${template.components.length} components; screenshot kept`, async () => {
      const id = `tpl_${i}`;
      seedPages(backend, [{ id, name: template.name, components: template.components }]);
      const errors = [];
      const page = await openPage(browser, backend, {
        pageId: id,
        mode: 'edit',
        theme: 'dark',
        beforeGo: (p) => p.on('pageerror', (e) => errors.push(String(e))),
      });
      const ids = template.components.map((c) => c.id).sort();
      const drawnIds = () => page.evaluate(() => window.Konva.stages.at(-1).find('.canvas-item').map((n) => n.id()));
      await until(async () => (await drawnIds()).length >= ids.length, `the ${ids.length} components of ${file}`).catch(() => {});
      const drawn = await drawnIds();
      assert.deepEqual(ids.filter((c) => !drawn.includes(c)), []);
      await animationFrames(page);
      await page.screenshot({ path: path.join(kArtefacts, `template-${folder}-${file.replace(/\.sgx$/, '').replace(/[^\p{L}\p{N}_-]+/gu, '_')}.png`) });
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});
