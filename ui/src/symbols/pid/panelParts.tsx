// Small pieces the plant panels share: a pump that toggles, a legend card and a toggle button.
import type { ReactNode } from 'react';

export function PanelPump({ x, y, running, onToggle, label, r = 26, testId }: { x: number; y: number; running: boolean; onToggle: () => void; label?: string; r?: number; testId?: string }) {
  return (
    <g className="tv-pid-click" onClick={onToggle} data-testid={testId} data-running={running ? 'true' : 'false'}>
      <circle cx={x} cy={y} r={r} fill={running ? '#22c55e' : '#9ca3af'} stroke="#1e293b" strokeWidth="3" />
      <g className="tv-pid-spin" style={{ animationDuration: '0.5s', animationPlayState: running ? 'running' : 'paused' }}>
        <path d={`M ${x - r * 0.6} ${y} A ${r * 0.6} ${r * 0.6} 0 0 1 ${x + r * 0.6} ${y} Z`} fill="#f8fafc" opacity="0.9" />
      </g>
      {label && (
        <text x={x} y={y + r + 16} textAnchor="middle" fontSize="13" fontWeight="700" fill="#0f172a">
          {label}
        </text>
      )}
    </g>
  );
}

export interface LegendRow {
  colour: string;
  name: string;
  range: string;
  onClick?: () => void;
  active?: boolean;
  testId?: string;
}

export function LegendCard({ x, y, width, rows, title }: { x: number; y: number; width: number; rows: readonly LegendRow[]; title?: string }) {
  const top = title ? 26 : 8;
  return (
    <g>
      <rect x={x} y={y} width={width} height={top + rows.length * 24 + 8} rx="8" fill="rgba(255,255,255,0.92)" stroke="#94a3b8" />
      {title && (
        <text x={x + 10} y={y + 18} fontSize="12" fontWeight="700" fill="#334155">
          {title}
        </text>
      )}
      {rows.map((row, i) => {
        const ry = y + top + i * 24;
        return (
          <g key={row.name} className={row.onClick ? 'tv-pid-click' : undefined} onClick={row.onClick} data-testid={row.testId} data-active={row.active ? 'true' : 'false'}>
            <rect x={x + 4} y={ry} width={width - 8} height="22" rx="4" fill={row.active ? '#fee2e2' : 'transparent'} />
            <circle cx={x + 14} cy={ry + 11} r="6" fill={row.colour} />
            <text x={x + 26} y={ry + 15} fontSize="12" fontWeight="700" fill="#0f172a">
              {row.name}
            </text>
            <text x={x + width - 10} y={ry + 15} fontSize="12" textAnchor="end" fill="#334155">
              {row.range}
            </text>
          </g>
        );
      })}
    </g>
  );
}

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
