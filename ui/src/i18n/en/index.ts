// The English table: one file per feature, joined here, in the same order as the Korean one.
import { enApp } from './app';
import { enProjects } from './projects';

export const enFeatures: ReadonlyArray<Readonly<Record<string, string>>> = [enApp, enProjects];

export const en: Readonly<Record<string, string>> = Object.assign({}, ...enFeatures);
