// The block types the runtime evaluates, by exact type name, in the engine's family order.
import type { BlockContext } from '../blockContext';
import { kArithmeticBlocks } from './arithmeticBlocks';
import { type BlockFn } from './blockTable';
import { kBuildingBlocks } from './buildingBlocks';
import { kControlBlocks } from './controlBlocks';
import { kLogicBlocks } from './logicBlocks';
import { kPointBlocks } from './pointBlocks';
import { kSequencingBlocks } from './sequencingBlocks';
import { kTimerBlocks } from './timerBlocks';

const kAllBlocks = [...kLogicBlocks, ...kArithmeticBlocks, ...kTimerBlocks, ...kPointBlocks, ...kControlBlocks, ...kSequencingBlocks, ...kBuildingBlocks];
const kByName = new Map<string, BlockFn>(kAllBlocks);

export const findBlock = (type: string): BlockFn | undefined => kByName.get(type);
export const runtimeBlockTypes = (): string[] => kAllBlocks.map(([name]) => name);

// Any other type: no outputs; a text "tagId" queues an untyped write of "in1" on change, which
// nobody sends.
export function evalDefaultBlock(b: BlockContext) {
  const tag = b.tagId();
  if (!tag) return;
  const v = b.input('in1', 0);
  if (b.stateNumber('lastWriteVal') === v) return;
  b.writes.push({ tagId: tag, type: '', value: v });
  b.setNumber('lastWriteVal', v);
}
