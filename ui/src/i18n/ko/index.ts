// The Korean table: one file per feature, joined here. A key belongs to one feature file.
import { koApp } from './app';
import { koProjects } from './projects';

export const koFeatures: ReadonlyArray<Readonly<Record<string, string>>> = [koApp, koProjects];

export const ko: Readonly<Record<string, string>> = Object.assign({}, ...koFeatures);
