// The English table: one file per feature, joined here. A key belongs to one feature file.
// One line per feature below, so features added side by side merge cleanly.
import { enApp } from './app';
import { enComm } from './comm';
import { enControl } from './control';
import { enLogin } from './login';

export const enFeatures: ReadonlyArray<Readonly<Record<string, string>>> = [
  enApp,
  enComm,
  enControl,
  enLogin,
];

export const en: Readonly<Record<string, string>> = Object.assign({}, ...enFeatures);
