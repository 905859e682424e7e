// The overlay's size in canvas units: the stage's, and at least the page's, so that a page wider
// than the stage (scaled down to fit) is not cut at the stage's width.
export function overlaySize(stage: { width: number; height: number }, page: { width: number; height: number }, _scale: number): { width: number; height: number } {
  return { width: Math.ceil(Math.max(stage.width, page.width)), height: Math.ceil(Math.max(stage.height, page.height)) };
}
