// A pump of a plant panel: green with a spinning half-disc while running, grey otherwise; a
// click toggles it.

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
