// The Korean table: one file per feature, joined here. A key belongs to one feature file.
// One line per feature below, so features added side by side merge cleanly.
import { koApp } from './app';
import { koControl } from './control';
import { koLogin } from './login';
import { koTags } from './tags';

export const koFeatures: ReadonlyArray<Readonly<Record<string, string>>> = [
  koApp,
  koControl,
  koLogin,
  koTags,
];

export const ko: Readonly<Record<string, string>> = Object.assign({}, ...koFeatures);
