import { describe, expect, it } from 'vitest';

import { inOrder } from '../../../src/settings/saveConfigs';

describe('configuration writes', () => {
  it('go one at a time in the order asked, also when the first one is slower or fails', async () => {
    const started: string[] = [];
    const finish: Record<string, (ok: boolean) => void> = {};
    const write = inOrder(
      (name: string) =>
        new Promise<void>((resolve, reject) => {
          started.push(name);
          finish[name] = (ok) => (ok ? resolve() : reject(new Error(name)));
        }),
    );
    const first = write('old');
    const second = write('new');
    await Promise.resolve();
    expect(started).toEqual(['old']);
    finish.old(false);
    await expect(first).rejects.toThrow('old');
    await new Promise((r) => setTimeout(r, 0));
    expect(started).toEqual(['old', 'new']);
    finish.new(true);
    await expect(second).resolves.toBeUndefined();
  });
});
