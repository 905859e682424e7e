// Texts of what a browser cannot do: the desktop window is the road that saves project files and
// reaches the shell.
export const enRoad: Readonly<Record<string, string>> = {
  'road.cannotSave': 'A browser cannot save — edit in the desktop window.',
  'road.desktopOnly': 'Not available in a browser — use the desktop window.',
  'road.editBanner': 'A browser cannot save pages, logic, alarm rules or collection models — edit them in the desktop window. Communication, tags, schedules, accounts and server settings are saved.',
  'road.unsavedSwitch': 'A browser cannot save — edit in the desktop window.\nThe changes stay in this window only and are lost when it closes or logs out.',
  'road.switchAnyway': 'Switch to monitoring',
  'road.readOnly': 'Read-only',
  'road.readOnlyMonitoring': 'Nothing can be changed in monitoring mode — change it in edit mode.',
  'road.readOnlyNoFolder': 'The project has no folder to save to.',
};
