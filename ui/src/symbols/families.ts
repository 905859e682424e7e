// Every symbol family registers its drawings once, at start-up, through its own function.
import { registerControlSymbols } from './controls';
import { registerBuildingSymbols } from './buildings';
import { registerFoundationSymbols } from './foundation';
import { registerHvacSymbols } from './hvac';
import { registerInstrumentSymbols } from './instruments';
import { registerPidSymbols } from './pid';
import { registerPipeFittings } from './pipes';
import { registerRotatingSymbols } from './rotating';
import { registerTankSymbols } from './tanks';
import type { SymbolFamily } from './vocabulary';

let registered = false;

export function registerAllSymbols(): void {
  if (registered) return;
  registered = true;
  registerFoundationSymbols();
  registerPipeFittings();
  registerTankSymbols();
  registerInstrumentSymbols();
  registerRotatingSymbols();
  registerHvacSymbols();
  registerControlSymbols();
  registerBuildingSymbols();
  registerPidSymbols();
}

// Families whose drawings are not built yet: their types show the placeholder box for now. The
// coverage check skips them, and fails for an entry whose family has come to draw all its types.
export const kUnbuiltFamilies: readonly SymbolFamily[] = [];
