// The instruments family: indicator lamps, temperature sensors, the weather screen, flow meters
// and the dial gauge.
import { createElement } from 'react';

import { registerSymbol } from '../registry';
import { kColourLamps, kForcedShapes } from './lampRules';
import { kFlowMeterTypes, meterShowsCaption } from './meterRules';
import { SymbolDuctTempSensor } from './SymbolDuctTempSensor';
import { SymbolFlowMeter } from './SymbolFlowMeter';
import { SymbolLamp } from './SymbolLamp';
import { SymbolNativeGauge } from './SymbolNativeGauge';
import { SymbolSensor } from './SymbolSensor';
import { SymbolStevensonScreen } from './SymbolStevensonScreen';

export const kLampTypes: readonly string[] = ['Lamp', ...Object.keys(kForcedShapes), ...Object.keys(kColourLamps)];

export const kInstrumentTypes: readonly string[] = [...kLampTypes, ...kFlowMeterTypes, 'Sensor', 'DuctTempSensor', 'StevensonScreen', 'NativeGauge'];

export function registerInstrumentSymbols(): void {
  for (const type of kLampTypes) registerSymbol(type, (inputs) => createElement(SymbolLamp, { inputs, type }), { ownCaption: true });
  for (const type of kFlowMeterTypes) registerSymbol(type, (inputs) => createElement(SymbolFlowMeter, { inputs, type }), { ownCaption: meterShowsCaption(type) });
  registerSymbol('Sensor', (inputs) => createElement(SymbolSensor, { inputs }));
  registerSymbol('DuctTempSensor', (inputs) => createElement(SymbolDuctTempSensor, { inputs }));
  registerSymbol('StevensonScreen', (inputs) => createElement(SymbolStevensonScreen, { inputs }));
  registerSymbol('NativeGauge', (inputs) => createElement(SymbolNativeGauge, { inputs }));
}
