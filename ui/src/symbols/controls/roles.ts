// The roles of the operator controls: what the canvas and the property editor take each type for.
import type { SymbolRoleTable } from '../../canvas/symbol';

export const kControlRoles: SymbolRoleTable = {
  Button: ['toolbarText', 'themedPanel', 'toggleButton', 'clickable', 'handCursor', 'button', 'fillIsBackground'],
  SettingButton: ['themedPanel', 'clickable', 'handCursor', 'button', 'fillIsBackground'],
  ToggleSwitch: ['switch'],
  SelectorSwitch: ['switch'],
  Switch: ['switch'],
  PushButtonGreen: ['switch'],
  PushButtonRed: ['switch'],
  EmergencyStop: ['switch'],
  RockerSwitch: ['switch'],
  SlideSwitch: ['switch'],
  Button3D: ['toggleButton', 'clickable', 'handCursor', 'button', 'fillIsBackground'],
  ScheduleButton: ['clickable', 'handCursor', 'button'],
  NavButton: ['clickable'],
  NavButtonDark: ['clickable', 'handCursor'],
  SwitchLamp: ['lamp'],
};
