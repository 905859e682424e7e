// The English table: one file per feature, joined here. A key belongs to one feature file.
// One line per feature below, so features added side by side merge cleanly.
import { enApp } from './app';
import { enControl } from './control';
import { enLogin } from './login';
import { enTags } from './tags';

export const enFeatures: ReadonlyArray<Readonly<Record<string, string>>> = [
  enApp,
  enControl,
  enLogin,
  enTags,
];

export const en: Readonly<Record<string, string>> = Object.assign({}, ...enFeatures);
