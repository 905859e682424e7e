// The flat HVAC drawings of the graphics library, taken from the canvas's own HVAC components so
// the library looks like the canvas: the SVG members as they render in edit mode at their default
// size, the three canvas-drawn members as the same shapes in SVG. Loaded by render-hvac-graphics.mjs.
import { createElement, type ComponentType } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';

import type { HtmlSymbolProps, SymbolInputs } from '../../src/canvas/symbol';
import { I18nProvider } from '../../src/i18n/I18nProvider';
import { CentrifugalFan2D } from '../../src/symbols/hvac/CentrifugalFan2D';
import { ChilledWaterCoil2D } from '../../src/symbols/hvac/ChilledWaterCoil2D';
import { Damper2D } from '../../src/symbols/hvac/Damper2D';
import { Filter2D } from '../../src/symbols/hvac/Filter2D';
import { HeatDetector } from '../../src/symbols/hvac/HeatDetector';
import { HotWaterCoil2D } from '../../src/symbols/hvac/HotWaterCoil2D';
import { Humidifier2D } from '../../src/symbols/hvac/Humidifier2D';
import { HvacButton } from '../../src/symbols/hvac/HvacButton';
import { casingLook, displayLook } from '../../src/symbols/hvac/hvacRules';
import { TemperatureSensor } from '../../src/symbols/hvac/TemperatureSensor';
import { kTypeRows } from '../../src/symbols/vocabulary';

const kSvgMembers: ReadonlyArray<[string, ComponentType<HtmlSymbolProps>]> = [
  ['AlarmButton', HvacButton],
  ['AutoManualButton', HvacButton],
  ['OpClButton', HvacButton],
  ['SeasonToggleButton', HvacButton],
  ['StartStopButton', HvacButton],
  ['CentrifugalFan2D', CentrifugalFan2D],
  ['ChilledWaterCoil2D', ChilledWaterCoil2D],
  ['HotWaterCoil2D', HotWaterCoil2D],
  ['Damper2D', Damper2D],
  ['Filter2D', Filter2D],
  ['Humidifier2D', Humidifier2D],
  ['HeatDetector', HeatDetector],
  ['TemperatureSensor', TemperatureSensor],
];

function sizeOf(type: string): { w: number; h: number } {
  return kTypeRows.get(type)?.size ?? { w: 60, h: 60 };
}

// A just-placed component in edit mode: no tags, no stored value.
function editInputs(type: string): SymbolInputs {
  const { w, h } = sizeOf(type);
  return {
    w,
    h,
    comp: { id: `${type}_1`, type, tags: {} },
    val: 0,
    val2: null,
    val3: null,
    val4: null,
    lvl: null,
    sts: 0,
    temp: null,
    theme: 'light',
    isEditMode: true,
    effectiveLabel: undefined,
    getVal: () => 0,
    getTagName: () => undefined,
    onControl: () => undefined,
    zIndex: 0,
  } as unknown as SymbolInputs;
}

// The rendered <svg> made a file of its own: namespace and the default size instead of 100 %,
// without the page's hooks (roles, data attributes, classes, inline styles).
function standalone(markup: string, type: string): string {
  const { w, h } = sizeOf(type);
  const bare = markup.replace(/ (?:role|aria-[a-z]+|data-[a-z-]+|class|style)="[^"]*"/g, '');
  return `${bare.replace(/^<svg width="100%" height="100%"/, `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}"`)}\n`;
}

function stops(name: string, list: readonly (number | string)[]): string {
  let out = '';
  for (let i = 0; i + 1 < list.length; i += 2) out += `<stop offset="${list[i]}" stop-color="${list[i + 1]}"/>`;
  return `<linearGradient id="${name}" x1="0" y1="0" x2="0" y2="1">${out}</linearGradient>`;
}

function casing(): string {
  const { w, h } = sizeOf('Casing2D');
  const look = casingLook(false);
  const top = Math.round(h * 4) / 100;
  const bottom = Math.round(h * 96) / 100;
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">
  <defs>
    <linearGradient id="cgBody" x1="0" y1="0" x2="1" y2="1">${stops('x', look.body).replace(/^<linearGradient[^>]*>|<\/linearGradient>$/g, '')}</linearGradient>
    ${stops('cgRail', look.rail)}
  </defs>
  <rect y="${top}" width="${w}" height="${Math.round((bottom - top) * 100) / 100}" fill="url(#cgBody)"/>
  <rect y="0" width="${w}" height="${top}" fill="url(#cgRail)"/>
  <rect y="${bottom}" width="${w}" height="${Math.round((h - bottom) * 100) / 100}" fill="url(#cgRail)"/>
  <path d="M0 ${top} H${w} M0 ${bottom} H${w}" stroke="${look.edge}" stroke-width="${look.edgeWidth}" stroke-opacity="${look.edgeOpacity}"/>
</svg>
`;
}

function badge(): string {
  const { w, h } = sizeOf('LightPanelBadge');
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">
  <defs>${stops('lpFace', [0, '#E2E4BC', 1, '#D5D7A9'])}</defs>
  <rect x="1" y="1" width="${w - 2}" height="${h - 2}" rx="12" fill="url(#lpFace)" stroke="#A8AA85" stroke-width="2"/>
  <rect x="3" y="3" width="${w - 6}" height="${h - 6}" rx="10" fill="none" stroke="#ffffff" stroke-width="1" stroke-opacity="0.3"/>
</svg>
`;
}

function valueDisplay(): string {
  const { w, h } = sizeOf('AnalogValueDisplay');
  const look = displayLook(false);
  // Room for the drop shadow the canvas draws below the box.
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w + 12}" height="${h + 12}" viewBox="-6 -4 ${w + 12} ${h + 12}">
  <defs>
    ${stops('avFace', look.fill)}
    <filter id="avDrop" x="-20%" y="-40%" width="140%" height="200%"><feDropShadow dx="0" dy="2" stdDeviation="3" flood-color="#000000" flood-opacity="0.45"/></filter>
  </defs>
  <rect x="0.5" y="0.5" width="${w - 1}" height="${h - 1}" rx="4" fill="url(#avFace)" stroke="${look.outline}" stroke-width="1" filter="url(#avDrop)"/>
</svg>
`;
}

// File name (under graphics/HVAC) → SVG text.
export function hvacFlatDrawings(): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [type, component] of kSvgMembers) {
    const inputs = editInputs(type);
    const markup = renderToStaticMarkup(createElement(I18nProvider, null, createElement(component, { inputs, disabled: false })));
    out[`${type}.svg`] = standalone(markup, type);
  }
  out['Casing2D.svg'] = casing();
  out['LightPanelBadge.svg'] = badge();
  out['AnalogValueDisplay.svg'] = valueDisplay();
  return out;
}
