import { describe, expect, it } from 'vitest';

import { bridgeShades, canvasStyleRgb, type Rgb } from '../../../../src/symbols/pipes/bridgeColour';

// The browser's answers, as a 2-D context reports them.
const known: Record<string, Rgb> = { red: { r: 255, g: 0, b: 0 }, 'rgb(10, 20, 30)': { r: 10, g: 20, b: 30 }, 'hsl(120, 100%, 25%)': { r: 0, g: 128, b: 0 } };
const parse = (text: string) => known[text];

describe('bridge colour', () => {
  it.each([
    ['#94a3b8', { base: '#94a3b8', light: '#c6d5ea', dark: '#6c7b90' }],
    ['#fff', { base: '#ffffff', light: '#ffffff', dark: '#d7d7d7' }],
    ['#102030', { base: '#102030', light: '#425262', dark: '#000008' }],
    ['red', { base: '#ff0000', light: '#ff3232', dark: '#d70000' }],
    ['rgb(10, 20, 30)', { base: '#0a141e', light: '#3c4650', dark: '#000000' }],
    ['hsl(120, 100%, 25%)', { base: '#008000', light: '#32b232', dark: '#005800' }],
    ['not-a-colour', { base: '#94a3b8', light: '#c6d5ea', dark: '#6c7b90' }],
    ['', { base: '#94a3b8', light: '#c6d5ea', dark: '#6c7b90' }],
  ])('%s is shaded as %o', (colour, shades) => {
    expect(bridgeShades(colour, parse)).toEqual(shades);
  });
  it.each([
    ['#0a141e', { r: 10, g: 20, b: 30 }],
    ['rgba(10, 20, 30, 0.5)', { r: 10, g: 20, b: 30 }],
    ['rgb(1 2 3)', { r: 1, g: 2, b: 3 }],
    ['oops', undefined],
  ])('a context style %s reads as %o', (text, rgb) => {
    expect(canvasStyleRgb(text)).toEqual(rgb);
  });
});
