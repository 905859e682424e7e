// The tank, heat-exchange, valve and chiller family.
import { createElement } from 'react';

import type { SymbolInputs } from '../../canvas/symbol';
import { registerSymbol } from '../registry';
import { AbsorptionChiller } from './AbsorptionChiller';
import { Boiler } from './Boiler';
import { Chiller } from './Chiller';
import { CoolingTower } from './CoolingTower';
import { FireTank } from './FireTank';
import { FireWaterTankLP } from './FireWaterTankLP';
import { HeatExchangerLP } from './HeatExchangerLP';
import { Hex } from './Hex';
import { HighTank } from './HighTank';
import { PipeHeatingCoil } from './PipeHeatingCoil';
import { SepticTankLP } from './SepticTankLP';
import { SewagePackage } from './SewagePackage';
import { Tank } from './Tank';
import { TCV } from './TCV';
import { Valve } from './Valve';
import { WaterReservoirAB } from './WaterReservoirAB';
import { WaterTank } from './WaterTank';

type Drawing = (props: { inputs: SymbolInputs }) => ReturnType<typeof Tank>;

const kDrawings: ReadonlyArray<[string, Drawing]> = [
  ['Tank', Tank],
  ['HighTank', HighTank],
  ['FireTank', FireTank],
  ['WaterTank', WaterTank],
  ['WaterReservoirAB', WaterReservoirAB],
  ['FireWaterTankLP', FireWaterTankLP],
  ['SepticTankLP', SepticTankLP],
  ['SewagePackage', SewagePackage],
  ['Boiler', Boiler],
  ['Hex', Hex],
  ['HeatExchangerLP', HeatExchangerLP],
  ['TCV', TCV],
  ['Valve', Valve],
  ['Chiller', Chiller],
  ['AbsorptionChiller', AbsorptionChiller],
  ['CoolingTower', CoolingTower],
  ['PipeHeatingCoil', PipeHeatingCoil],
];

export const kTankFamilyTypes: readonly string[] = kDrawings.map(([type]) => type);

// These write their caption in their own place.
const kOwnCaption = new Set(['HighTank', 'SepticTankLP', 'SewagePackage', 'HeatExchangerLP', 'Valve', 'Chiller', 'AbsorptionChiller', 'CoolingTower']);

export function registerTankSymbols(): void {
  for (const [type, drawing] of kDrawings) registerSymbol(type, (inputs) => createElement(drawing, { inputs }), { ownCaption: kOwnCaption.has(type) });
}
