// The English table: one file per feature, joined here, in the same order as the Korean one.
import { enApp } from './app';
import { enFrame } from './frame';

export const enFeatures: ReadonlyArray<Readonly<Record<string, string>>> = [enApp, enFrame];

export const en: Readonly<Record<string, string>> = Object.assign({}, ...enFeatures);
