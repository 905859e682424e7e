// A legend card of a plant panel: a coloured dot, a name and a range a row; a row may act on a
// click (the forced demonstration levels).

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
