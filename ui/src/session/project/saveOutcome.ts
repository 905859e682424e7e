// What a save did: written, nothing to write to (no project folder), or failed with a message.
export type SaveOutcome =
  | { saved: true }
  | { saved: false; reason: 'no-folder' }
  | { saved: false; reason: 'error'; message: string };
