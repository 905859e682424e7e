// A pleated filter: dark red with light red pleats while its alarm tag reads 1 (dirty).
import type { HtmlSymbolProps } from '../../canvas/symbol';
import { filterLook, isFilterDirty } from './hvacRules';

function pleats(): string {
  const points: string[] = [];
  for (let i = 0, y = 30; y <= 570; i++, y += 30) points.push(`${i % 2 === 0 ? 40 : 160},${y}`);
  return points.join(' ');
}

const kPleats = pleats();

export function Filter2D({ inputs }: HtmlSymbolProps) {
  const dirty = isFilterDirty(inputs);
  const look = filterLook(dirty);
  return (
    <svg width="100%" height="100%" viewBox="0 0 200 600" style={{ display: 'block' }} data-dirty={dirty || undefined}>
      <rect x="6" y="6" width="188" height="588" rx="6" fill={look.frame} stroke="#020617" strokeWidth="4" />
      <rect x="24" y="20" width="152" height="560" fill={look.frame} stroke={look.pleats} strokeOpacity="0.35" strokeWidth="2" />
      <polyline points={kPleats} fill="none" stroke={look.pleats} strokeWidth="6" strokeLinejoin="round" data-part="pleats" />
    </svg>
  );
}
