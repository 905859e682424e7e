// The HVAC 2-D graphic set: the command buttons and the equipment drawings in the canvas's HTML
// layer, the casings, the panel badge and the value displays on the canvas itself.
import './hvac.css';

import { createElement, type ComponentType } from 'react';

import type { HtmlSymbolProps, SymbolInputs } from '../../canvas/symbol';
import { registerHtmlSymbol, registerSymbol } from '../registry';
import { AbsorptionChiller2D } from './AbsorptionChiller2D';
import { AnalogValueDisplay } from './AnalogValueDisplay';
import { Casing2D } from './Casing2D';
import { CentrifugalFan2D } from './CentrifugalFan2D';
import { ChilledWaterCoil2D } from './ChilledWaterCoil2D';
import { CoolingTower2D } from './CoolingTower2D';
import { Damper2D } from './Damper2D';
import { DirectCoupledFan2D } from './DirectCoupledFan2D';
import { DPSensor2D } from './DPSensor2D';
import { Filter2D } from './Filter2D';
import { HeatDetector } from './HeatDetector';
import { HotWaterCoil2D } from './HotWaterCoil2D';
import { Humidifier2D } from './Humidifier2D';
import { HvacButton } from './HvacButton';
import { kButtonTypes } from './hvacRules';
import { InlinePump2D } from './InlinePump2D';
import { LightPanelBadge } from './LightPanelBadge';
import { TemperatureSensor } from './TemperatureSensor';
import { VAVBox2D } from './VAVBox2D';

const kEquipment: ReadonlyArray<[string, ComponentType<HtmlSymbolProps>]> = [
  ['CentrifugalFan2D', CentrifugalFan2D],
  ['DirectCoupledFan2D', DirectCoupledFan2D],
  ['ChilledWaterCoil2D', ChilledWaterCoil2D],
  ['HotWaterCoil2D', HotWaterCoil2D],
  ['Humidifier2D', Humidifier2D],
  ['Damper2D', Damper2D],
  ['Filter2D', Filter2D],
  ['DPSensor2D', DPSensor2D],
  ['TemperatureSensor', TemperatureSensor],
  ['HeatDetector', HeatDetector],
  ['InlinePump2D', InlinePump2D],
  ['AbsorptionChiller2D', AbsorptionChiller2D],
  ['CoolingTower2D', CoolingTower2D],
  ['VAVBox2D', VAVBox2D],
];

const kCanvasDrawn: ReadonlyArray<[string, (inputs: SymbolInputs) => ReturnType<typeof createElement>]> = [
  ['Casing2D', (inputs) => createElement(Casing2D, { inputs })],
  ['Casing2DDark', (inputs) => createElement(Casing2D, { inputs, dark: true })],
  ['LightPanelBadge', (inputs) => createElement(LightPanelBadge, { inputs })],
  ['AnalogValueDisplay', (inputs) => createElement(AnalogValueDisplay, { inputs })],
  ['AnalogValueDisplayDark', (inputs) => createElement(AnalogValueDisplay, { inputs, dark: true })],
];

// These write their caption in their own place.
const kOwnCaption = new Set(['PageSelectButton', 'TemperatureSensor', 'LightPanelBadge', 'AnalogValueDisplay', 'AnalogValueDisplayDark']);

export const kHvacTypes: readonly string[] = [...kButtonTypes, ...kEquipment.map(([type]) => type), ...kCanvasDrawn.map(([type]) => type)];

export function registerHvacSymbols(): void {
  for (const type of kButtonTypes) registerHtmlSymbol(type, HvacButton, { ownCaption: kOwnCaption.has(type) });
  for (const [type, drawing] of kEquipment) registerHtmlSymbol(type, drawing, { ownCaption: kOwnCaption.has(type), pointer: 'canvas' });
  for (const [type, draw] of kCanvasDrawn) registerSymbol(type, draw, { ownCaption: kOwnCaption.has(type) });
}
