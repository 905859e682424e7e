import { describe, expect, it } from 'vitest';

import { componentWriteValue } from '../../../../src/canvas/runtime/componentControl';
import {
  controlRequestOf,
  framePlan,
  kPluginSandbox,
  kPluginSandboxOpaque,
  pluginComponentOf,
  writePluginRequest,
} from '../../../../src/canvas/runtime/pluginFrame';
import type { NestedTags } from '../../../../src/polling/tagValues';

const own = ['http://127.0.0.1:8080', 'http://127.0.0.1:5001'];

describe('plug-in frame address', () => {
  it.each([
    ['http://127.0.0.1:9000/board.html', { src: 'http://127.0.0.1:9000/board.html', sandbox: kPluginSandbox, postTo: 'http://127.0.0.1:9000', acceptOrigin: 'http://127.0.0.1:9000' }],
    [' https://plugins.example/x?a=1 ', { src: 'https://plugins.example/x?a=1', sandbox: kPluginSandbox, postTo: 'https://plugins.example', acceptOrigin: 'https://plugins.example' }],
    // The application's own origins are framed in an opaque origin of their own.
    ['http://127.0.0.1:8080/evil.html', { src: 'http://127.0.0.1:8080/evil.html', sandbox: kPluginSandboxOpaque, postTo: '*', acceptOrigin: 'null' }],
    ['http://127.0.0.1:5001/api/tags', { src: 'http://127.0.0.1:5001/api/tags', sandbox: kPluginSandboxOpaque, postTo: '*', acceptOrigin: 'null' }],
    ['javascript:alert(1)', undefined],
    ['JavaScript:parent.sessionStorage', undefined],
    ['data:text/html,<script>1</script>', undefined],
    ['blob:http://127.0.0.1:8080/uuid', undefined],
    ['file:///etc/passwd', undefined],
    ['/relative/page.html', undefined],
    ['', undefined],
    [undefined, undefined],
    [42, undefined],
  ])('%j', (url, want) => expect(framePlan(url, own)).toEqual(want));

  it('the same-origin form never carries allow-same-origin', () => {
    expect(kPluginSandboxOpaque.split(' ')).not.toContain('allow-same-origin');
  });

  it('finds the page\'s plug-in component', () => {
    const component = { id: 'c2', type: '_plugin_iframe', url: 'http://127.0.0.1:9000/' };
    expect(pluginComponentOf({ components: [{ id: 'c1', type: 'Label' }, component] })).toBe(component);
    expect(pluginComponentOf({ components: [{ type: 'Label' }] })).toBeUndefined();
    expect(pluginComponentOf({ components: 'x' })).toBeUndefined();
    expect(pluginComponentOf(undefined)).toBeUndefined();
  });
});

describe('plug-in messages', () => {
  it.each([
    [{ type: 'SCADA_CONTROL', id: 'ao_1', value: 2 }, { id: 'ao_1', value: 2 }],
    [{ type: 'SCADA_CONTROL', id: 7, value: '1' }, { id: '7', value: '1' }],
    [{ type: 'SCADA_CONTROL', id: 'bo_1', value: false }, { id: 'bo_1', value: false }],
    [{ type: 'SCADA_CONTROL', id: 'ao_1', value: 0 }, { id: 'ao_1', value: 0 }],
    [{ type: 'SCADA_CONTROL', id: 'ao_1' }, undefined],
    [{ type: 'SCADA_CONTROL', id: '', value: 1 }, undefined],
    [{ type: 'SCADA_CONTROL', value: 1 }, undefined],
    [{ type: 'SCADA_CONTROL', id: 'ao_1', value: { x: 1 } }, undefined],
    [{ type: 'SCADA_CONTROL', id: 'ao_1', value: Number.NaN }, undefined],
    [{ type: 'SCADA_TAGS', id: 'ao_1', value: 1 }, undefined],
    ['SCADA_CONTROL', undefined],
    [null, undefined],
  ])('%j -> %j', (data, want) => expect(controlRequestOf(data)).toEqual(want));

  const tags: NestedTags = { AI: { ai_1: { value: '1.0' } }, AO: { ao_1: { value: '0.0', write_expr: 'x*10' } }, BO: { bo_1: { value: '1.0' } } };
  const write = async (id: string, value: number | string | boolean) => {
    const writes: unknown[][] = [];
    const unknown: string[] = [];
    await writePluginRequest(
      { tags: () => tags, controlWrite: async (...args) => void writes.push(args), unknownTag: (tagId) => void unknown.push(tagId) },
      { id, value },
    );
    return { writes, unknown };
  };

  it.each([
    ['ao_1', 2, [['AO', 'ao_1', 2]]],
    ['bo_1', 0, [['BO', 'bo_1', 0]]],
    ['ai_1', '5', [['AI', 'ai_1', '5']]],
  ])('%s = %j goes through the write road under its own group', async (id, value, want) => {
    expect((await write(id, value)).writes).toEqual(want);
  });

  it('writes the value the message carries, not the "analog" step of a control symbol', async () => {
    // The old road turned 2 into 12 for an AO tag and inverted a digital one.
    expect(componentWriteValue('analog', 'AO', 2, '0.0')).toBe(12);
    expect(componentWriteValue('analog', 'BO', 1, '0.0')).toBe(0);
    expect((await write('ao_1', 2)).writes).toEqual([['AO', 'ao_1', 2]]);
    expect((await write('bo_1', 1)).writes).toEqual([['BO', 'bo_1', 1]]);
  });

  it('a tag the list does not hold is refused with a message, nothing written', async () => {
    expect(await write('nope', 1)).toEqual({ writes: [], unknown: ['nope'] });
  });
});
