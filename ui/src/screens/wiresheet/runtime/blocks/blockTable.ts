import type { BlockContext } from '../blockContext';

export type BlockFn = (b: BlockContext) => void;
export type BlockTable = ReadonlyArray<readonly [string, BlockFn]>;
