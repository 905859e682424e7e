// The return-temperature compensation sample panel on its own, titled with the caption.
import type { SymbolInputs } from '../../canvas/symbol';
import { kReturnCompHeight, kSavingsInk, kSavingsWidth, ReturnCompCard } from './savingsCards';
import { SamplePanel } from './SamplePanel';

export function SymbolReturnTempComp({ inputs }: { inputs: SymbolInputs }) {
  return (
    <SamplePanel w={inputs.w} h={inputs.h} dw={kSavingsWidth} dh={kReturnCompHeight} fill={kSavingsInk.card} stroke={kSavingsInk.stroke} badgeColour={kSavingsInk.text} radius={8}>
      <ReturnCompCard title={inputs.effectiveLabel ?? ''} />
    </SamplePanel>
  );
}
