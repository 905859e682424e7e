// Small hooks of the HVAC drawings: ids for their SVG definitions and the 500 ms blink.
import { useEffect, useId, useState } from 'react';

import { kBlinkMs } from './hvacRules';

// Gradient and filter ids of one drawing; several on a page must not share them.
export function useSvgIds(): (name: string) => string {
  const base = `hv${useId().replace(/[^A-Za-z0-9]/g, '')}`;
  return (name: string) => `${base}-${name}`;
}

// Alternates every 500 ms while active; false (the first phase) otherwise.
export function useBlink(active: boolean): boolean {
  const [phase, setPhase] = useState(false);
  useEffect(() => {
    if (!active) {
      setPhase(false);
      return;
    }
    const timer = setInterval(() => setPhase((p) => !p), kBlinkMs);
    return () => clearInterval(timer);
  }, [active]);
  return active && phase;
}
