// Renders the scenes of pictureScenes.mjs in Debian's Chromium and writes them as WebP under
// resources/ (the one source of the shipped pictures). Run: node ui/scripts/render-pictures.mjs
// [file ...] (only the scenes of those files when given).
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { chromium } from 'playwright-core';

import { kPictureScenes } from './pictureScenes.mjs';

const kResources = path.resolve(import.meta.dirname, '../../resources');
const kChromium = process.env.TAVRIX_CHROMIUM ?? '/usr/bin/chromium';

const browser = await chromium.launch({ executablePath: kChromium, headless: true, args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking'] });
try {
  const page = await browser.newPage();
  await page.setContent('<!doctype html><canvas></canvas>');
  const only = process.argv.slice(2);
  for (const scene of kPictureScenes.filter((s) => only.length === 0 || only.includes(s.file))) {
    const dataUrl = await page.evaluate(async ({ svg, width, height }) => {
      const image = new Image();
      image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
      await image.decode();
      const canvas = document.querySelector('canvas');
      canvas.width = width;
      canvas.height = height;
      const g = canvas.getContext('2d');
      g.clearRect(0, 0, width, height);
      g.drawImage(image, 0, 0, width, height);
      return canvas.toDataURL('image/webp', 0.9);
    }, scene);
    if (!dataUrl.startsWith('data:image/webp;base64,')) throw new Error(`${scene.file}: this Chromium wrote no WebP`);
    const target = path.join(kResources, scene.file);
    mkdirSync(path.dirname(target), { recursive: true });
    writeFileSync(target, Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64'));
    console.log(`wrote ${path.relative(process.cwd(), target)}`);
  }
} finally {
  await browser.close();
}
