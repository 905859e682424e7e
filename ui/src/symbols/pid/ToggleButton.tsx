// A button of a plant panel that toggles a local alarm or state, red while on.
import type { ReactNode } from 'react';

export function ToggleButton({ x, y, width, height = 30, on, text, onClick, onFill = '#ef4444', testId }: { x: number; y: number; width: number; height?: number; on: boolean; text: ReactNode; onClick: () => void; onFill?: string; testId?: string }) {
  return (
    <g className="tv-pid-click" onClick={onClick} data-testid={testId} data-on={on ? 'true' : 'false'}>
      <rect x={x} y={y} width={width} height={height} rx="6" fill={on ? onFill : '#f1f5f9'} stroke={on ? '#991b1b' : '#64748b'} strokeWidth="1.5" />
      <text x={x + width / 2} y={y + height / 2} dominantBaseline="central" textAnchor="middle" fontSize="13" fontWeight="700" fill={on ? '#fff' : '#334155'}>
        {text}
      </text>
    </g>
  );
}
