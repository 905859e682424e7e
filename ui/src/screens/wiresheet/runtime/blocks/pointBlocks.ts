// Points: the blocks that read tags and drive them.
import type { BlockContext } from '../blockContext';
import { on } from '../numeric';
import type { BlockTable } from './blockTable';

// The latest value the sheet knows for a tag: the pass's tag values, then what a point of this
// page drove, else 0.
function currentValue(b: BlockContext, tag: string | undefined): number {
  if (tag === undefined) return 0;
  return b.tags.get(tag) ?? b.virtualMemory.get(tag) ?? 0;
}

const cachedValue = (b: BlockContext) => {
  const tag = b.tagId();
  return tag === undefined ? 0 : (b.tags.get(tag) ?? 0);
};

const readPoint = (b: BlockContext) => b.out('out', currentValue(b, b.tagId()));

// A wire into "in1" drives the tag just as a constant in config does.
function drivePoint(b: BlockContext) {
  const tag = b.tagId();
  if (b.config('in1') === undefined && !b.wired('in1')) {
    b.out('out', currentValue(b, tag));
    return;
  }
  const v = b.input('in1', 0);
  if (tag !== undefined) {
    const last = b.stateNumber('lastWriteVal');
    // Repeated every 20th pass, so a write lost on the way is made good within a minute.
    const repeat = b.passCount % 20 === 0;
    if (last === undefined || repeat || last !== v) {
      b.writes.push({ tagId: tag, type: 'GENERIC', value: v });
      b.setNumber('lastWriteVal', v);
    }
    b.virtualMemory.set(tag, v);
  }
  b.out('out', v);
}

export const kPointBlocks: BlockTable = [
  ['NumericPoint', readPoint],
  ['BooleanPoint', readPoint],
  ['AnalogWritable', drivePoint],
  ['DigitalWritable', drivePoint],
  ['AnalogVirtual', drivePoint],
  ['DigitalVirtual', drivePoint],
  ['ExtAI', (b) => b.out('out', cachedValue(b))],
  ['ExtBI', (b) => b.outFlag('out', cachedValue(b) !== 0)],
  ['ExtAO', (b) => b.out('out', b.input('in1', 0))],
  ['ExtBO', (b) => b.outFlag('out', on(b.input('in1', 0)))],
];
