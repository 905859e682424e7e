import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join, relative, resolve, dirname, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

import { describe, expect, it } from 'vitest';

// The floors of ui/src: a file may import from its own floor or a lower one, never a higher one.
const kFloors: Record<string, number> = {
  platform: 0,
  i18n: 1,
  kit: 1,
  api: 2,
  session: 2,
  settings: 2,
  polling: 2,
  notifications: 3,
  canvas: 4,
  symbols: 5,
  screens: 6,
  app: 7,
  'main.tsx': 8,
};

const kSrc = resolve(dirname(fileURLToPath(import.meta.url)), '../../src');

function sourceFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return sourceFiles(path);
    return /\.(ts|tsx)$/.test(name) ? [path] : [];
  });
}

function floorOf(path: string): string {
  return relative(kSrc, path).split(sep)[0]!;
}

// The screen folder a file lies in, if any: screens/<name>/...
function screenOf(path: string): string | undefined {
  const parts = relative(kSrc, path).split(sep);
  return parts[0] === 'screens' && parts.length > 2 ? parts[1] : undefined;
}

export function importTargets(text: string): string[] {
  const targets: string[] = [];
  const pattern = /(?:^|\n)\s*(?:import|export)\b[^'"]*?from\s+['"]([^'"]+)['"]|(?:^|\n)\s*import\s+['"]([^'"]+)['"]|import\(\s*['"]([^'"]+)['"]\s*\)|new URL\(\s*['"]([^'"]+)['"]/g;
  for (const m of text.matchAll(pattern)) targets.push((m[1] ?? m[2] ?? m[3] ?? m[4])!);
  return targets;
}

describe('floors of ui/src', () => {
  it('reads every form of import line', () => {
    const text = [
      "import { a } from '../platform/http';",
      "import type { B } from \"../kit/Modal\";",
      "export { c } from './c';",
      "import './x.css';",
      "const m = await import('../screens/login/Login');",
      "const w = new Worker(new URL('./dataWorker.ts', import.meta.url));",
      'import {\n  d,\n  e,\n} from "../api/tags";',
    ].join('\n');
    expect(importTargets(text)).toEqual([
      '../platform/http', '../kit/Modal', './c', './x.css', '../screens/login/Login', './dataWorker.ts', '../api/tags',
    ]);
  });

  it('every folder of src is a known floor', () => {
    for (const name of readdirSync(kSrc)) {
      if (name === 'vite-env.d.ts') continue;
      expect(Object.keys(kFloors), name).toContain(name);
    }
  });

  it('no file imports from a higher floor', () => {
    const offences: string[] = [];
    for (const file of sourceFiles(kSrc)) {
      const from = floorOf(file);
      for (const target of importTargets(readFileSync(file, 'utf8'))) {
        if (!target.startsWith('.')) continue;
        const to = floorOf(resolve(dirname(file), target));
        if (kFloors[to]! > kFloors[from]!) offences.push(`${relative(kSrc, file)} -> ${target}`);
      }
    }
    expect(offences).toEqual([]);
  });

  it('no screen folder imports another screen folder', () => {
    const offences: string[] = [];
    for (const file of sourceFiles(join(kSrc, 'screens'))) {
      const from = screenOf(file);
      for (const target of importTargets(readFileSync(file, 'utf8'))) {
        if (!target.startsWith('.')) continue;
        const to = screenOf(resolve(dirname(file), target));
        if (from && to && to !== from) offences.push(`${relative(kSrc, file)} -> ${target}`);
      }
    }
    expect(offences).toEqual([]);
  });
});
