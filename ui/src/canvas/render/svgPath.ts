// An SVG path text as a list of commands with their numbers, parsed once at loading.
export interface PathCommand {
  op: string;
  args: number[];
}

const kToken = /([MmLlHhVvCcSsQqTtAaZz])|([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)/g;

export function parsePath(data: unknown): PathCommand[] {
  if (typeof data !== 'string') return [];
  const commands: PathCommand[] = [];
  let current: PathCommand | undefined;
  for (const match of data.matchAll(kToken)) {
    if (match[1]) {
      current = { op: match[1], args: [] };
      commands.push(current);
    } else if (current) current.args.push(Number(match[2]));
  }
  return commands;
}
