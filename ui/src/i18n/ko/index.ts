// The Korean table: every other file of this folder is one feature's texts (one exported table each),
// joined here. A key belongs to one feature file.
const modules = import.meta.glob<Record<string, Readonly<Record<string, string>>>>(['./*.ts', '!./index.ts'], {
  eager: true,
});

export const koFeatures: ReadonlyArray<Readonly<Record<string, string>>> = Object.keys(modules)
  .sort()
  .flatMap((path) => Object.values(modules[path]!));

export const ko: Readonly<Record<string, string>> = Object.assign({}, ...koFeatures);
