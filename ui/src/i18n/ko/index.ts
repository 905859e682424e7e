// The Korean table: one file per feature, joined here. A key belongs to one feature file.
import { koApp } from './app';
import { koFrame } from './frame';

export const koFeatures: ReadonlyArray<Readonly<Record<string, string>>> = [koApp, koFrame];

export const ko: Readonly<Record<string, string>> = Object.assign({}, ...koFeatures);
