// The rotating equipment family: pumps, fans, blowers, dampers and motors.
import { createElement } from 'react';

import type { SymbolInputs } from '../../canvas/symbol';
import { registerSymbol } from '../registry';
import { kMotorKinds } from './rotatingRules';
import { SymbolBlower } from './SymbolBlower';
import { SymbolBoosterPump } from './SymbolBoosterPump';
import { SymbolBoosterPumpDetailed } from './SymbolBoosterPumpDetailed';
import { SymbolCentrifugalPump } from './SymbolCentrifugalPump';
import { SymbolCircPump } from './SymbolCircPump';
import { SymbolCircularFireDamper } from './SymbolCircularFireDamper';
import { SymbolDrainPump } from './SymbolDrainPump';
import { SymbolDrainPumpAnimated } from './SymbolDrainPumpAnimated';
import { SymbolExhaustFan } from './SymbolExhaustFan';
import { SymbolFan } from './SymbolFan';
import { SymbolFireDamper } from './SymbolFireDamper';
import { SymbolHVACFanAnimated } from './SymbolHVACFanAnimated';
import { SymbolInductionFan } from './SymbolInductionFan';
import { SymbolInductionFanCard } from './SymbolInductionFanCard';
import { SymbolMotor } from './SymbolMotor';
import { SymbolMultistagePump } from './SymbolMultistagePump';
import { SymbolPump } from './SymbolPump';
import { SymbolRoofFan } from './SymbolRoofFan';
import { SymbolSiroccoFan } from './SymbolSiroccoFan';
import { SymbolSumpPump } from './SymbolSumpPump';
import { SymbolWellPump } from './SymbolWellPump';

type Drawing = (props: { inputs: SymbolInputs }) => ReturnType<typeof SymbolPump>;

const kDrawings: ReadonlyArray<[string, Drawing]> = [
  ['Pump', SymbolPump],
  ['CentrifugalPump', SymbolCentrifugalPump],
  ['MultistagePump', SymbolMultistagePump],
  ['BoosterPump', SymbolBoosterPump],
  ['BoosterPumpDetailed', SymbolBoosterPumpDetailed],
  ['DrainPump', SymbolDrainPump],
  ['DrainPumpAnimated', SymbolDrainPumpAnimated],
  ['SumpPump', SymbolSumpPump],
  ['CircPump', SymbolCircPump],
  ['WellPump', SymbolWellPump],
  ['Fan', SymbolFan],
  ['InductionFan', SymbolInductionFan],
  ['InductionFanCard', SymbolInductionFanCard],
  ['HVACFanAnimated', SymbolHVACFanAnimated],
  ['Blower', SymbolBlower],
  ['ExhaustFan', SymbolExhaustFan],
  ['SiroccoFan', SymbolSiroccoFan],
  ['RoofFan', SymbolRoofFan],
  ['FireDamper', SymbolFireDamper],
  ['CircularFireDamper', SymbolCircularFireDamper],
];

export const kRotatingTypes: readonly string[] = [...kDrawings.map(([type]) => type), ...kMotorKinds];

// These write their caption in their own place.
const kOwnCaption = new Set(['CentrifugalPump', 'MultistagePump', 'DrainPumpAnimated', 'BoosterPumpDetailed', 'InductionFanCard', 'HVACFanAnimated']);

export function registerRotatingSymbols(): void {
  for (const [type, drawing] of kDrawings) registerSymbol(type, (inputs) => createElement(drawing, { inputs }), { ownCaption: kOwnCaption.has(type) });
  for (const kind of kMotorKinds) registerSymbol(kind, (inputs) => createElement(SymbolMotor, { inputs, kind }), { ownCaption: true });
}
