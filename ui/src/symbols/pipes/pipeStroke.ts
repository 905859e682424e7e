// The shaded pipe stroke: four strokes along one path (edge, colour, sheen, highlight) and,
// while a pipe runs with the "flow" animation, a dashed white flow stroke whose offset moves
// two units per tick.
export interface StrokeLayer {
  // undefined: the pipe's own colour.
  colour: string | undefined;
  width: number;
}

export const kPipeHitWidth = 20;
export const kMiterLimit = 2;

const kLayers: readonly { colour: string | undefined; factor: number }[] = [
  { colour: 'rgba(0,0,0,0.5)', factor: 1 },
  { colour: undefined, factor: 0.85 },
  { colour: 'rgba(255,255,255,0.25)', factor: 0.55 },
  { colour: 'rgba(255,255,255,0.45)', factor: 0.25 },
];

// In drawing order; the flow stroke goes between the sheen (index 2) and the highlight.
export function pipeStrokeLayers(thickness: number): StrokeLayer[] {
  return kLayers.map((l) => ({ colour: l.colour, width: l.factor * thickness }));
}


export interface FlowStroke {
  colour: string;
  width: number;
  dash: [number, number];
}

export function flowStroke(thickness: number): FlowStroke {
  return { colour: 'rgba(255,255,255,0.85)', width: 0.3 * thickness, dash: [1.5 * thickness, 1.5 * thickness] };
}

export function showsFlow(running: boolean, animation: string): boolean {
  return running && animation === 'flow';
}

export interface OrderedStroke {
  part: 'edge' | 'colour' | 'sheen' | 'flow' | 'highlight';
  // undefined: the pipe's own colour.
  colour: string | undefined;
  width: number;
  // The flow stroke's own dashes; the others take the line type's.
  dash?: [number, number];
}

const kParts = ['edge', 'colour', 'sheen', 'highlight'] as const;

// The strokes in drawing order: the flow stroke, when shown, between the sheen and the highlight.
export function shadedStrokes(thickness: number, flow: boolean): OrderedStroke[] {
  const strokes: OrderedStroke[] = pipeStrokeLayers(thickness).map((l, i) => ({ part: kParts[i]!, colour: l.colour, width: l.width }));
  if (flow) {
    const f = flowStroke(thickness);
    strokes.splice(3, 0, { part: 'flow', colour: f.colour, width: f.width, dash: f.dash });
  }
  return strokes;
}

export const kFlowStep = 2;

// The next dash offset: backwards along the path for "forward", so the dashes travel with it.
// Kept within one dash period so a long run does not grow the number.
export function nextFlowOffset(offset: number, flowDirection: string, thickness: number): number {
  const step = flowDirection === 'reverse' ? kFlowStep : -kFlowStep;
  const period = 3 * thickness;
  const next = offset + step;
  // The remainder keeps the sign, so the direction stays readable.
  return period > 0 ? next % period : next;
}
