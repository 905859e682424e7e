import { describe, expect, it } from 'vitest';

import { BatchedRedraw, type FrameSource } from '../../../../src/canvas/runtime/animationServices';

function frames() {
  const queued: Array<(t: number) => void> = [];
  const source: FrameSource = { request: (cb) => queued.push(cb), cancel: () => undefined };
  return { source, queued, run: () => queued.splice(0).forEach((cb) => cb(0)) };
}

describe('one redraw a tick however many symbols moved', () => {
  it.each([
    ['a layer batching its own draws joins them, no frame of ours', true, 0],
    ['a layer that only draws is drawn once on the next frame', false, 1],
  ])('%s', (_, batches, framesAsked) => {
    const f = frames();
    const calls = { batch: 0, draw: 0 };
    const layer = batches ? { batchDraw: () => (calls.batch += 1) } : { draw: () => (calls.draw += 1) };
    const redraw = new BatchedRedraw(f.source);
    for (let i = 0; i < 500; i++) redraw.mark(layer);
    expect(f.queued.length).toBe(framesAsked);
    f.run();
    expect(batches ? calls.batch : calls.draw).toBe(batches ? 500 : 1);
  });
});
