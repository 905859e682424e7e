// Every open dialog hears Escape; only the one on top (not an alert or prompt above it) acts.
export function onTop(testId: string): boolean {
  const layers = document.querySelectorAll('.tv-modal-backdrop');
  return layers.length > 0 && layers[layers.length - 1]!.querySelector(`[data-testid="${testId}"]`) !== null;
}
