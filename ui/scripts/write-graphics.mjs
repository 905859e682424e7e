// Writes the drawn members of the graphics library (resources/graphics) from the generator
// modules; the flat HVAC set comes from render-hvac-graphics.mjs, the WebP pictures from
// render-pictures.mjs. Run: node ui/scripts/write-graphics.mjs
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { kFieldDrawings } from './graphics/fieldDrawings.mjs';
import { kPlantDrawings } from './graphics/plantDrawings.mjs';

const kGraphics = path.resolve(import.meta.dirname, '../../resources/graphics');

for (const [file, text] of Object.entries({ ...kPlantDrawings, ...kFieldDrawings })) {
  const target = path.join(kGraphics, file);
  mkdirSync(path.dirname(target), { recursive: true });
  writeFileSync(target, text);
  console.log(`wrote resources/graphics/${file}`);
}
