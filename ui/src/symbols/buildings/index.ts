// The building, site-map, dashboard-panel, chart and controller family.
import { createElement, type ReactElement } from 'react';

import type { SymbolInputs } from '../../canvas/symbol';
import { registerSymbol } from '../registry';
import { kBlockTypes } from './blockRules';
import { Building3D } from './Building3D';
import { BuildingIcon } from './BuildingIcon';
import { kBuildingPictures } from './buildingPictures';
import { DashboardCard } from './DashboardCard';
import { DashboardTitle } from './DashboardTitle';
import { MainControlSimple } from './MainControlSimple';
import { MainGraphComplex } from './MainGraphComplex';
import { MainHeaderTable } from './MainHeaderTable';
import { MainWaterStatus } from './MainWaterStatus';
import { OutdoorResetChart } from './OutdoorResetChart';
import { SymbolBuildingMinimap } from './SymbolBuildingMinimap';
import { SymbolCompGraph } from './SymbolCompGraph';
import { SymbolControlGraph } from './SymbolControlGraph';
import { SymbolControlPanel } from './SymbolControlPanel';
import { SymbolDDC } from './SymbolDDC';
import { SymbolFanCard } from './SymbolFanCard';
import { SymbolGaugeCard } from './SymbolGaugeCard';
import { SymbolHeatingSavings } from './SymbolHeatingSavings';
import { SymbolInverter } from './SymbolInverter';
import { SymbolOutdoorComp } from './SymbolOutdoorComp';
import { SymbolOutdoorCompGraph } from './SymbolOutdoorCompGraph';
import { SymbolPLC } from './SymbolPLC';
import { SymbolReturnTempComp } from './SymbolReturnTempComp';
import { SymbolSavingsCommon } from './SymbolSavingsCommon';
import { SymbolSavingsZone } from './SymbolSavingsZone';
import { SymbolStatusTable } from './SymbolStatusTable';
import { SymbolTankStatus } from './SymbolTankStatus';
import { SymbolUnitGrid } from './SymbolUnitGrid';
import { ZoneHeating } from './ZoneHeating';
import { ZoneHVAC } from './ZoneHVAC';
import { ZoneWater } from './ZoneWater';

type Drawing = (props: { inputs: SymbolInputs }) => ReactElement | null;

const kDrawings: ReadonlyArray<[string, Drawing]> = [
  ['DashboardTitle', DashboardTitle],
  ['ZoneHeating', ZoneHeating],
  ['ZoneWater', ZoneWater],
  ['ZoneHVAC', ZoneHVAC],
  ['BuildingMinimap', SymbolBuildingMinimap],
  ['OutdoorCompGraph', SymbolOutdoorCompGraph],
  ['OutdoorResetChart', OutdoorResetChart],
  ['ControlGraph', SymbolControlGraph],
  ['MainPLC', SymbolPLC],
  ['MainDDC', SymbolDDC],
  ['Inverter', SymbolInverter],
  ['ControlPanel', SymbolControlPanel],
  ['MainHeaderTable', MainHeaderTable],
  ['MainControlSimple', MainControlSimple],
  ['MainGraphComplex', MainGraphComplex],
  ['MainWaterStatus', MainWaterStatus],
  ['SavingsZone', SymbolSavingsZone],
  ['HeatingSavings', SymbolHeatingSavings],
  ['OutdoorComp', SymbolOutdoorComp],
  ['ReturnTempComp', SymbolReturnTempComp],
  ['SavingsCommon', SymbolSavingsCommon],
  ['FanCard', SymbolFanCard],
  ['GaugeCard', SymbolGaugeCard],
  ['SymbolStatusTable', SymbolStatusTable],
  ['SymbolCompGraph', SymbolCompGraph],
  ['SymbolTankStatus', SymbolTankStatus],
  ['SymbolUnitGrid', SymbolUnitGrid],
];

const kBuildingTypes = Object.keys(kBuildingPictures);

export const kBuildingFamilyTypes: readonly string[] = ['DashboardCard', ...kBuildingTypes, ...kBlockTypes, ...kDrawings.map(([type]) => type)];

// These write no caption under themselves: they draw it in their own place, or they are titled with it.
const kNotOwnCaption = new Set(['MainPLC', 'MainDDC', 'MainHeaderTable', 'MainGraphComplex', 'MainWaterStatus', 'SymbolStatusTable', 'SymbolTankStatus', 'SymbolUnitGrid', 'SymbolCompGraph', 'OutdoorResetChart', 'BuildingMinimap']);

export function registerBuildingSymbols(): void {
  // A see-through card must let clicks inside it through, so it lays its own hit area.
  registerSymbol('DashboardCard', (inputs) => createElement(DashboardCard, { inputs }), { ownCaption: true, ownHitArea: true });
  for (const type of kBuildingTypes) registerSymbol(type, (inputs) => createElement(BuildingIcon, { inputs, type }), { ownCaption: true });
  // The blocks draw no caption of their own; the canvas writes the label under them when shown.
  for (const type of kBlockTypes) registerSymbol(type, (inputs) => createElement(Building3D, { inputs, type }));
  for (const [type, drawing] of kDrawings) registerSymbol(type, (inputs) => createElement(drawing, { inputs }), { ownCaption: !kNotOwnCaption.has(type) });
}
