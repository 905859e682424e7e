// The English table: one file per feature, joined here, in the same order as the Korean one.
import { enApp } from './app';
import { enLogin } from './login';

export const enFeatures: ReadonlyArray<Readonly<Record<string, string>>> = [enApp, enLogin];

export const en: Readonly<Record<string, string>> = Object.assign({}, ...enFeatures);
