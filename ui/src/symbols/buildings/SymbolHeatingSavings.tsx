// The heating-savings sample panel on its own, titled with the caption.
import type { SymbolInputs } from '../../canvas/symbol';
import { HeatingSavingsCard, kHeatingSavingsHeight, kSavingsInk, kSavingsWidth } from './savingsCards';
import { SamplePanel } from './SamplePanel';

export function SymbolHeatingSavings({ inputs }: { inputs: SymbolInputs }) {
  return (
    <SamplePanel w={inputs.w} h={inputs.h} dw={kSavingsWidth} dh={kHeatingSavingsHeight} fill={kSavingsInk.card} stroke={kSavingsInk.stroke} badgeColour={kSavingsInk.text} radius={8}>
      <HeatingSavingsCard title={inputs.effectiveLabel ?? ''} />
    </SamplePanel>
  );
}
