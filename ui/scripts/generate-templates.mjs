// Writes the shipped page templates under resources/templates/<folder>/ from the builders in
// scripts/templates/. Run: node ui/scripts/generate-templates.mjs [--plan]
// (--plan first renders the drainage plan's PNG from its SVG in Debian's Chromium.)
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { airTemplates } from './templates/airTemplates.mjs';
import { dashboardTemplates } from './templates/dashboardTemplates.mjs';
import { kPlanPng, kPlanSvg, drainageTemplate } from './templates/drainageTemplate.mjs';
import { equipmentTemplates } from './templates/equipmentTemplates.mjs';
import { lightingTemplates } from './templates/lightingTemplates.mjs';
import { plantTemplates } from './templates/plantTemplates.mjs';
import { kResources, standInsUsed } from './templates/templateKit.mjs';

const kTemplates = path.join(kResources, 'templates');

async function renderPlan() {
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({ executablePath: process.env.TAVRIX_CHROMIUM ?? '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking'] });
  try {
    const page = await browser.newPage();
    await page.setContent('<!doctype html><canvas></canvas>');
    const dataUrl = await page.evaluate(async (svg) => {
      const image = new Image();
      image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
      await image.decode();
      const canvas = document.querySelector('canvas');
      canvas.width = 800;
      canvas.height = 800;
      canvas.getContext('2d').drawImage(image, 0, 0, 800, 800);
      return canvas.toDataURL('image/png');
    }, readFileSync(kPlanSvg, 'utf8'));
    writeFileSync(kPlanPng, Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64'));
    console.log(`wrote ${path.relative(process.cwd(), kPlanPng)}`);
  } finally {
    await browser.close();
  }
}

// The file's keys in the order the export writes them; a native dashboard has no "type".
function fileObject(t) {
  const out = { version: '1.0' };
  if (!t.native) out.type = 'scada_template';
  out.name = t.name;
  if (t.description !== undefined) out.description = t.description;
  if (t.category !== undefined) out.category = t.category;
  out.components = t.components;
  if (t.canvasSettings !== undefined) out.canvasSettings = t.canvasSettings;
  return out;
}

if (process.argv.includes('--plan')) await renderPlan();

const templates = [...dashboardTemplates(), ...airTemplates(), ...equipmentTemplates(), ...plantTemplates(), drainageTemplate(), ...lightingTemplates()];

// Only our own output lives here: clear the folders, then write every file afresh.
for (const folder of readdirSync(kTemplates, { withFileTypes: true })) if (folder.isDirectory()) rmSync(path.join(kTemplates, folder.name), { recursive: true });
for (const t of templates) {
  mkdirSync(path.join(kTemplates, t.folder), { recursive: true });
  writeFileSync(path.join(kTemplates, t.folder, t.file), `${JSON.stringify(fileObject(t), null, 2)}\n`);
}
const total = templates.reduce((n, t) => n + t.components.length, 0);
console.log(`wrote ${templates.length} templates, ${total} components`);
for (const [wanted, used] of standInsUsed) console.warn(`not shipped yet: ${wanted}, embedded ${used} instead`);
