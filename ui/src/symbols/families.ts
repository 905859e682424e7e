// The symbol families register their drawings here, once, when the application starts.
export function registerAllSymbols(): void {}
