// Whether `element` stands on the topmost overlay: a window of these screens takes Escape only
// then, so an alert above it or its owner below keeps its own.
export function onTopOverlay(element: Element | null): boolean {
  const overlays = document.querySelectorAll('.tv-modal-backdrop');
  return element !== null && (overlays[overlays.length - 1]?.contains(element) ?? false);
}
