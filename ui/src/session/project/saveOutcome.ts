// What a save did: written, nothing to write to (no project folder), not possible on this road
// (a browser writes no project files), or failed with a message.
export type SaveOutcome =
  | { saved: true }
  | { saved: false; reason: 'no-folder' }
  | { saved: false; reason: 'browser' }
  | { saved: false; reason: 'error'; message: string };
