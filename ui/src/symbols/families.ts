// Every symbol family registers its drawings here, once, when the application starts.
import { registerFoundationSymbols } from './foundation';

export function registerAllSymbols(): void {
  registerFoundationSymbols();
}
