// The Korean table: one file per feature, joined here. A key belongs to one feature file.
// One line per feature below, so features added side by side merge cleanly.
import { koApp } from './app';
import { koComm } from './comm';
import { koControl } from './control';
import { koLogin } from './login';

export const koFeatures: ReadonlyArray<Readonly<Record<string, string>>> = [
  koApp,
  koComm,
  koControl,
  koLogin,
];

export const ko: Readonly<Record<string, string>> = Object.assign({}, ...koFeatures);
