// The window's live tag values, created once: the poller writes every answer here, a control write
// holds the operator's value here, and every screen reads here. Code that takes a `store` keeps
// taking one, so a test builds its own.
import { WindowEvent, dispatchWindowEvent } from '../platform/windowEvents';
import type { TagStore } from './tagValues';

export interface LiveValueStore extends TagStore {
  // Tells every subscriber that the values changed.
  changed(): void;
  // The listener runs after every change; the returned function ends the subscription.
  subscribe(listener: () => void): () => void;
}

// The change travels as the window's "tags-updated" event: listeners run in the order they
// subscribed, and one that throws does not keep the others from running.
export function createLiveValueStore(): LiveValueStore {
  return {
    changed: () => dispatchWindowEvent(WindowEvent.TagsUpdated),
    subscribe(listener) {
      const run = () => listener();
      window.addEventListener(WindowEvent.TagsUpdated, run);
      return () => window.removeEventListener(WindowEvent.TagsUpdated, run);
    },
  };
}

export const liveValues: LiveValueStore = createLiveValueStore();
