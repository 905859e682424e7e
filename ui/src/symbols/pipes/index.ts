// The pipe family: the 13 fittings in the symbol table, the shaded stroke (with flow and arrow
// heads) for the canvas's free pipes and arrows, and the plain drawer of the monitoring layer.
import { setFastPipeDrawer } from '../../canvas/runtime/fastPipes';
import { setLineStrokeDrawer } from '../../canvas/tools/pipes/lineStroke';
import { registerSymbol } from '../registry';
import { fastPipeDrawer } from './fastPipeDrawer';
import { kFittingRenderers } from './fittingRenderers';
import { pipeLineStroke } from './pipeLineStroke';

export function registerPipeFittings(): void {
  for (const [type, renderer] of Object.entries(kFittingRenderers)) registerSymbol(type, renderer);
  setLineStrokeDrawer(pipeLineStroke);
  setFastPipeDrawer(fastPipeDrawer);
}
