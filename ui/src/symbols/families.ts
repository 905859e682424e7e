// Every symbol family registers its drawings here once, at start-up.
import { registerPipeFittings } from './pipes';

export function registerAllSymbols(): void {
  registerPipeFittings();
}
