// A fan of the ventilation panel: spins and shows RUN while running, STP otherwise; a click
// toggles it.
import type { Fan } from './ventFans';

export function VentFanGlyph({ x, y, fan, onToggle }: { x: number; y: number; fan: Fan; onToggle: () => void }) {
  const colour = fan.kind === 'exhaust' ? '#f97316' : '#22c55e';
  const r = fan.kind === 'induction' ? 22 : 34;
  return (
    <g className="tv-pid-click" onClick={onToggle} data-testid={`fan-${fan.id}`} data-running={fan.on ? 'true' : 'false'}>
      <circle cx={x} cy={y} r={r + 6} fill="#0f172a" stroke={fan.on ? colour : '#475569'} strokeWidth="3" />
      <g className="tv-pid-spin" style={{ animationDuration: '1s', animationPlayState: fan.on ? 'running' : 'paused' }}>
        {[0, 90, 180, 270].map((a) => (
          <ellipse key={a} cx={x} cy={y - r / 2} rx={r / 4} ry={r / 2} fill={fan.on ? colour : '#64748b'} transform={`rotate(${a} ${x} ${y})`} />
        ))}
      </g>
      <text x={x} y={y + r + 22} textAnchor="middle" fontSize="13" fontWeight="800" fill="#e2e8f0">
        {fan.id}
      </text>
      <text x={x} y={y + r + 38} textAnchor="middle" fontSize="11" fill="#94a3b8">
        {fan.place}
      </text>
      <text x={x} y={y + r + 54} textAnchor="middle" fontSize="12" fontWeight="800" fill={fan.on ? colour : '#94a3b8'}>
        {fan.on ? 'RUN' : 'STP'}
      </text>
      {fan.hz !== undefined && (
        <text x={x} y={y + r + 70} textAnchor="middle" fontSize="11" fill="#cbd5e1">
          {`${fan.hz} Hz · ${fan.cmh} CMH`}
        </text>
      )}
    </g>
  );
}
