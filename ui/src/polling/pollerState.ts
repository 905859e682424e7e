// What the poller tells its host view, as a pure step per answer or failure.
import { kBackendUnavailableText } from './messages';

export interface PollerState {
  loading: boolean;
  error: string | null;
  tagVersion: number;
  hadContent: boolean;
}

export const kInitialPollerState: PollerState = { loading: true, error: null, tagVersion: 0, hadContent: false };

// The version moves in edit mode, on a manual poll, and when the first tags arrive.
export function afterAnswer(state: PollerState, answer: { editMode: boolean; manual: boolean; hasContent: boolean }): PollerState {
  const firstContent = !state.hadContent && answer.hasContent;
  const bump = answer.editMode || answer.manual || firstContent;
  return {
    loading: false,
    error: null,
    tagVersion: bump ? state.tagVersion + 1 : state.tagVersion,
    hadContent: state.hadContent || answer.hasContent,
  };
}

// The error is set once per outage; an answer clears it.
export function afterFailure(state: PollerState): PollerState {
  if (!state.loading && state.error !== null) return state;
  return { ...state, loading: false, error: kBackendUnavailableText };
}
