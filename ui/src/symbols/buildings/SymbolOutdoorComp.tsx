// The outdoor-compensation band sample panel on its own, titled with the caption.
import type { SymbolInputs } from '../../canvas/symbol';
import { kOutdoorCompHeight, kSavingsInk, kSavingsWidth, OutdoorCompCard } from './savingsCards';
import { SamplePanel } from './SamplePanel';

export function SymbolOutdoorComp({ inputs }: { inputs: SymbolInputs }) {
  return (
    <SamplePanel w={inputs.w} h={inputs.h} dw={kSavingsWidth} dh={kOutdoorCompHeight} fill={kSavingsInk.card} stroke={kSavingsInk.stroke} badgeColour={kSavingsInk.text} radius={8}>
      <OutdoorCompCard title={inputs.effectiveLabel ?? ''} />
    </SamplePanel>
  );
}
