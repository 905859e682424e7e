import { describe, expect, it } from 'vitest';

import { clampInterval, frameId, imageComponentOf, parseStoredPictures, pictureId } from '../../../../src/screens/insertImage/insertRules';

describe('insert dialogs', () => {
  const base = { id: 'comp_1700000000000', type: 'Image', x: 100, y: 100, width: 200, height: 200, tags: {}, style: { enableZoomOnClick: false } };
  const frames = [{ id: 'frame_1_aaaa', name: 'f1', src: 'data:a' }];
  it.each([
    [{ kind: 'picture', name: 'plan', src: 'data:image/webp;base64,x' }, { ...base, label: 'plan', src: 'data:image/webp;base64,x' }],
    [{ kind: 'gif', name: 'fan', src: 'data:image/gif;base64,y' }, { ...base, label: 'fan', src: 'data:image/gif;base64,y', animationType: 'gif' }],
    [
      { kind: 'frames', name: '애니메이션_1프레임', frames, frameInterval: 650 },
      { ...base, label: '애니메이션_1프레임', animationType: 'frames', frames, frameInterval: 650 },
    ],
  ] as const)('%j becomes an image component', (result, want) => expect(imageComponentOf(result as never, 1700000000000)).toEqual(want));

  it.each([
    [null, []],
    ['broken', []],
    ['{"id":"x"}', []],
    ['[{"id":"img_1_abcd","name":"a","src":"data:a","fileName":"a.png"},{"id":"no-src"},7]', [{ id: 'img_1_abcd', name: 'a', src: 'data:a', fileName: 'a.png' }]],
  ])('stored pictures %s', (text, want) => expect(parseStoredPictures(text)).toEqual(want));

  it.each([
    [500, 500],
    [49, 50],
    [0, 50],
    [5001, 5000],
    [99999, 5000],
    [520, 500],
    [530, 550],
    [Number.NaN, 500],
  ])('interval %d ms is %d', (value, want) => expect(clampInterval(value)).toBe(want));

  it('ids', () => {
    expect(pictureId(7, () => 0.99)).toBe('img_7_zzzz');
    expect(frameId(7, () => 0)).toBe('frame_7_0000');
  });
});
