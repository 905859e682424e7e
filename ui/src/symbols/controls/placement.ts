// What a dropped button starts with: its text and background.
import type { SymbolPlacement, SymbolPlacementTable } from '../../canvas/symbol';

const button = (text: string, backgroundColor: string): SymbolPlacement => ({ drop: () => ({ text, style: { backgroundColor } }) });

export const kControlPlacements: SymbolPlacementTable = {
  Button: button('버튼', '#3b82f6'),
  Button3D: button('버튼', '#3b82f6'),
  SettingButton: button('설정', '#3b82f6'),
  ScheduleButton: button('스케줄', '#059669'),
};
