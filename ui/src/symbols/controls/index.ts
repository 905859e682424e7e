// The operator controls: push buttons, switches, the set-point entry, the schedule shortcut and
// the page-navigation bar.
import { createElement } from 'react';

import type { SymbolInputs } from '../../canvas/symbol';
import { registerHtmlSymbol, registerSymbol } from '../registry';
import { SettingButtonHtml } from './SettingButtonHtml';
import { SymbolButton } from './SymbolButton';
import { SymbolButton3D } from './SymbolButton3D';
import { SymbolEmergencyStop } from './SymbolEmergencyStop';
import { SymbolNavButtonDark } from './SymbolNavButtonDark';
import { SymbolPushButton } from './SymbolPushButton';
import { SymbolRockerSwitch } from './SymbolRockerSwitch';
import { SymbolScheduleButton } from './SymbolScheduleButton';
import { SymbolSelectorSwitch } from './SymbolSelectorSwitch';
import { SymbolSettingButton } from './SymbolSettingButton';
import { SymbolSlideSwitch } from './SymbolSlideSwitch';
import { SymbolSwitch } from './SymbolSwitch';
import { SymbolSwitchLamp } from './SymbolSwitchLamp';
import { SymbolToggleSwitch } from './SymbolToggleSwitch';

type Drawing = (props: { inputs: SymbolInputs }) => ReturnType<typeof SymbolSwitch>;

const kDrawings: ReadonlyArray<[string, Drawing]> = [
  ['Button', SymbolButton],
  ['Button3D', SymbolButton3D],
  ['Switch', SymbolSwitch],
  ['NavButtonDark', SymbolNavButtonDark],
  ['ScheduleButton', SymbolScheduleButton],
  ['ToggleSwitch', SymbolToggleSwitch],
  ['SelectorSwitch', SymbolSelectorSwitch],
  ['PushButtonGreen', ({ inputs }) => createElement(SymbolPushButton, { inputs, colour: 'green' })],
  ['PushButtonRed', ({ inputs }) => createElement(SymbolPushButton, { inputs, colour: 'red' })],
  ['EmergencyStop', SymbolEmergencyStop],
  ['RockerSwitch', SymbolRockerSwitch],
  ['SlideSwitch', SymbolSlideSwitch],
  ['SwitchLamp', SymbolSwitchLamp],
];

export const kControlTypes: readonly string[] = [...kDrawings.map(([type]) => type), 'SettingButton'];

export function registerControlSymbols(): void {
  for (const [type, drawing] of kDrawings) registerSymbol(type, (inputs) => createElement(drawing, { inputs }), { ownCaption: type === 'SwitchLamp' });
  // Monitoring: an HTML control of its own input; editing: the canvas draws its face.
  registerHtmlSymbol('SettingButton', SettingButtonHtml, { canvas: (inputs) => createElement(SymbolSettingButton, { inputs }) });
}
