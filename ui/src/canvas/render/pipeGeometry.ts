// A pipe's bore and its path in its own box, as the render worker strokes it.
type Rec = Record<string, unknown>;

function finite(value: unknown): number | undefined {
  return typeof value === 'number' && Number.isFinite(value) ? value : undefined;
}

function positive(value: unknown): number | undefined {
  const n = finite(value);
  return n !== undefined && n > 0 ? n : undefined;
}

function styleOf(component: Rec): Rec {
  return component.style !== null && typeof component.style === 'object' ? (component.style as Rec) : {};
}

export function pipeSizeOf(component: Rec): number {
  const type = typeof component.type === 'string' ? component.type : '';
  if (!type.includes('Pipe')) return 0;
  const style = styleOf(component);
  const given = positive(style.pipeSize) ?? positive(component.strokeWidth) ?? positive(style.strokeWidth);
  if (given !== undefined) return given;
  const w = finite(component.width) ?? 100;
  const h = finite(component.height) ?? 100;
  if (type === 'PipeH') return 0.3 * h;
  if (type === 'PipeV') return 0.3 * w;
  return 0.3 * Math.min(w, h);
}

function pointsPath(points: unknown): string | undefined {
  if (!Array.isArray(points) || points.length < 4) return undefined;
  const numbers = points.map((p) => (typeof p === 'number' && Number.isFinite(p) ? p : 0));
  let d = '';
  for (let i = 0; i + 1 < numbers.length; i += 2) d += `${i === 0 ? 'M' : ' L'} ${numbers[i]},${numbers[i + 1]}`;
  return d;
}

// w, h: the component's box; p: its pipe size.
export function pipePathData(type: string, w: number, h: number, p: number, points?: unknown): string {
  const straight = `M 0,${h / 2} L ${w},${h / 2}`;
  switch (type) {
    case 'Pipe':
      return pointsPath(points) ?? straight;
    case 'PipeH':
      return straight;
    case 'PipeV':
      return `M ${w / 2},0 L ${w / 2},${h}`;
    case 'PipeElbowTR':
      return `M 0,${h / 2} Q ${w / 2},${h / 2} ${w / 2},${h}`;
    case 'PipeElbowTL':
      return `M ${w},${h / 2} Q ${w / 2},${h / 2} ${w / 2},${h}`;
    case 'PipeElbowBR':
      return `M 0,${h / 2} Q ${w / 2},${h / 2} ${w / 2},0`;
    case 'PipeElbowBL':
      return `M ${w},${h / 2} Q ${w / 2},${h / 2} ${w / 2},0`;
    case 'PipeTeeDown': {
      const y = 0.2 * h + p / 2;
      return `M 0,${y} L ${w},${y} M ${w / 2},${y} L ${w / 2},${h}`;
    }
    case 'PipeTeeUp': {
      const y = 0.6 * h + p / 2;
      return `M 0,${y} L ${w},${y} M ${w / 2},${0.1 * h} L ${w / 2},${y}`;
    }
    case 'PipeTeeRight': {
      const x = 0.2 * w + p / 2;
      return `M ${x},0 L ${x},${h} M ${x},${h / 2} L ${0.9 * w},${h / 2}`;
    }
    case 'PipeTeeLeft': {
      const x = 0.6 * w + p / 2;
      return `M ${x},0 L ${x},${h} M ${0.1 * w},${h / 2} L ${x},${h / 2}`;
    }
    case 'PipeCross':
      return `M ${w / 2},0 L ${w / 2},${h} M 0,${h / 2} L ${w},${h / 2}`;
    default:
      return '';
  }
}

export function bridgePath(w: number, h: number, pipeSize: number): string {
  const p = pipeSize > 0 ? pipeSize : 0.25 * Math.min(w, h);
  const r = Math.max(1.5 * p, 0.3 * Math.min(w, h));
  return `M 0,${h / 2} L ${w / 2 - r},${h / 2} A ${r} ${r} 0 0 1 ${w / 2 + r},${h / 2} L ${w},${h / 2} M ${w / 2},0 L ${w / 2},${h}`;
}
