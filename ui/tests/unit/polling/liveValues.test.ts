import { afterEach, beforeEach, describe, expect, it } from 'vitest';

import { createLiveValueStore } from '../../../src/polling/liveValues';

describe('live-value store', () => {
  const global = globalThis as { window?: EventTarget };
  beforeEach(() => {
    global.window = new EventTarget();
  });
  afterEach(() => {
    delete global.window;
  });

  it('tells its subscribers of each change in the order they came, and no longer once they left', () => {
    const store = createLiveValueStore();
    const heard: string[] = [];
    const leaveA = store.subscribe(() => heard.push('a'));
    store.subscribe(() => heard.push('b'));
    store.changed();
    leaveA();
    store.changed();
    expect(heard).toEqual(['a', 'b', 'b']);
  });
});
