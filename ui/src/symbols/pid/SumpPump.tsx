// A submersible pump of the sump pit on its guide rails: red with a red glow while running, blue
// otherwise; its tooltip names its state.
import { useI18n } from '../../i18n/I18nProvider';

export function SumpPump({ x, running, index, idOf }: { x: number; running: boolean; index: 1 | 2; idOf: (n: string) => string }) {
  const { t } = useI18n();
  const title = `${t(index === 1 ? 'pid.sump.pump1' : 'pid.sump.pump2')}${t(running ? 'pid.sump.running' : 'pid.sump.stopped')})`;
  const grad = idOf(running ? 'pump-on' : 'pump-off');
  return (
    <g data-part={`pump${index}`} data-running={running ? 'true' : 'false'} style={{ filter: running ? 'drop-shadow(0 0 14px #ff3333)' : 'none' }}>
      <title>{title}</title>
      <rect x={x - 60} y="200" width="8" height="440" fill="#64748b" />
      <rect x={x + 52} y="200" width="8" height="440" fill="#64748b" />
      <rect x={x - 6} y="180" width="12" height="380" fill="#475569" />
      <rect x={x - 48} y="540" width="96" height="86" rx="14" fill={`url(#${grad})`} stroke="#0f172a" strokeWidth="3" />
      <ellipse cx={x} cy="540" rx="48" ry="12" fill={`url(#${grad})`} stroke="#0f172a" strokeWidth="3" />
      <rect x={x - 30} y="626" width="60" height="18" rx="4" fill="#1e293b" />
    </g>
  );
}
