// The booster sets' three pumps run from the bound sts, sts2 and sts3 tags, in monitoring only.
import type { SymbolInputs } from '../../canvas/symbol';
import { boundId } from '../foundation/boundValues';
import { isPositive } from './rotatingRules';

export function boosterPumpsOn(inputs: SymbolInputs): boolean[] {
  return ['sts', 'sts2', 'sts3'].map((role) => {
    const id = boundId(inputs.comp, role);
    if (inputs.isEditMode || id === undefined) return false;
    return isPositive(inputs.getVal(String(inputs.comp.type ?? ''), id));
  });
}
