// The Korean table: one file per feature, joined here. A key belongs to one feature file.
import { koApp } from './app';
import { koControl } from './control';

export const koFeatures: ReadonlyArray<Readonly<Record<string, string>>> = [koApp, koControl];

export const ko: Readonly<Record<string, string>> = Object.assign({}, ...koFeatures);
