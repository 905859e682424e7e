// The path each line-like type draws in its own box (w x h); a connected pipe's is routed.
export const kLinePathTypes = ['Pipe', 'AnglePipe', 'TPipe', 'Polyline', 'Arrow'] as const;

function n(value: number): string {
  return String(Math.round(value * 1000) / 1000);
}

export function defaultPolyline(w: number, h: number): string {
  const at = (fx: number, fy: number) => `${n(fx * w)},${n(fy * h)}`;
  return `M ${at(0, 1)} L ${at(0.2, 0.2)} L ${at(0.4, 0.7)} L ${at(0.6, 0.3)} L ${at(0.8, 0.8)} L ${at(1, 0.1)}`;
}

// undefined for a type that is not drawn from its box.
export function linePath(type: string, w: number, h: number, points?: unknown): string | undefined {
  switch (type) {
    case 'Pipe':
    case 'Arrow':
      return `M0,${n(h / 2)} L ${n(w)},${n(h / 2)}`;
    case 'AnglePipe':
      return `M ${n(w / 2)} 0 L ${n(w / 2)} ${n(h / 2)} L ${n(w)} ${n(h / 2)}`;
    case 'TPipe':
      return `M 0 ${n(h / 2)} L ${n(w)} ${n(h / 2)} M ${n(w / 2)} 0 L ${n(w / 2)} ${n(h / 2)}`;
    case 'Polyline':
      return typeof points === 'string' && points.trim() !== '' ? points : defaultPolyline(w, h);
    default:
      return undefined;
  }
}
