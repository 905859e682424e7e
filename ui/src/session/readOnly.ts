// Why an editor is read-only, as a dictionary key; null when it edits. What only the desktop
// window writes (project files) a browser cannot save; monitoring mode changes nothing; the window
// needs the project's folder to write into.
export interface ReadOnlyFacts {
  isEditMode: boolean;
  isDesktop: boolean;
  // Whether the editor stores into the project folder (desktop only) rather than through the back end.
  writesProjectFiles: boolean;
  hasFolder: boolean;
}

// A browser is told first that it cannot save: edit mode would not help it.
export function readOnlyReasonKey(f: ReadOnlyFacts): string | null {
  if (f.writesProjectFiles && !f.isDesktop) return 'road.cannotSave';
  if (!f.isEditMode) return 'road.readOnlyMonitoring';
  if (f.writesProjectFiles && !f.hasFolder) return 'road.readOnlyNoFolder';
  return null;
}
