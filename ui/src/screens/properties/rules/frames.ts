// The frames of a changing image: at most eight; files beyond that are dropped.
export const kMaxFrames = 8;

export interface FramesOutcome {
  frames: string[];
  dropped: number;
}

export function addFrames(current: readonly string[], added: readonly string[]): FramesOutcome {
  const room = Math.max(0, kMaxFrames - current.length);
  return { frames: [...current, ...added.slice(0, room)], dropped: Math.max(0, added.length - room) };
}

export function moveFrame(frames: readonly string[], from: number, to: number): string[] {
  const next = [...frames];
  const [moved] = next.splice(from, 1);
  if (moved === undefined) return next;
  next.splice(to, 0, moved);
  return next;
}

// Files accepted as frames and pictures: raster and SVG images, shown as images only.
export const kFrameMimeTypes: readonly string[] = ['image/jpeg', 'image/png', 'image/webp', 'image/svg+xml'];

export const isFrameFile = (file: { type: string }) => kFrameMimeTypes.includes(file.type);
