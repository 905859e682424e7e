import { describe, expect, it } from 'vitest';

import { getThemeColors } from '../../../../src/symbols/foundation/themeColors';

describe('theme colour sets', () => {
  it.each([
    ['light', 'cardBg', '#ffffff'],
    ['light', 'panelBg', '#f1f5f9'],
    ['light', 'textPrimary', '#1e293b'],
    ['light', 'accentBg', 'rgba(2,132,199,0.1)'],
    ['light', 'shadowColor', 'rgba(0,0,0,0.1)'],
    ['dark', 'cardBg', '#1e293b'],
    ['dark', 'panelBg', 'rgba(0,0,0,0.3)'],
    ['dark', 'borderLight', '#475569'],
    ['dark', 'statusOff', '#475569'],
    ['dark', 'badgeBg', 'rgba(0,0,0,0.6)'],
    ['cyber', 'cardBg', '#050B14'],
    ['cyber', 'panelBgAlt', 'rgba(5, 11, 20, 0.5)'],
    ['cyber', 'textPrimary', '#00F3FF'],
    ['cyber', 'accent', '#FFB000'],
    ['cyber', 'tankStroke', 'rgba(0, 243, 255, 0.5)'],
    ['cyber', 'waterFill', 'rgba(0, 243, 255, 0.6)'],
    ['cyber', 'shadowColor', 'rgba(0, 243, 255, 0.4)'],
  ] as const)('%s %s is %s', (theme, key, colour) => {
    expect(getThemeColors(theme)[key]).toBe(colour);
  });

  it.each(['neon', undefined, '', 'Light'])('theme %j counts as dark', (theme) => {
    expect(getThemeColors(theme)).toEqual(getThemeColors('dark'));
  });

  it('every theme has all 22 keys', () => {
    for (const theme of ['light', 'dark', 'cyber']) expect(Object.keys(getThemeColors(theme))).toHaveLength(22);
  });
});
