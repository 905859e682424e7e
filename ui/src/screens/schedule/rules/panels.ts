// Sizes of the tree and summary panels, dragged at their edges.
export const kTreeWidth = 280;
export const kSummaryHeight = 250;

export function clampTreeWidth(width: number, windowWidth: number): number {
  return Math.round(Math.min(Math.max(width, 150), Math.max(150, windowWidth / 2)));
}

export function clampSummaryHeight(height: number, windowHeight: number): number {
  return Math.round(Math.min(Math.max(height, 60), Math.max(60, windowHeight * 0.8)));
}
