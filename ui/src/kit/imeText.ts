// The text of an input that copes with input-method composition, as steps: what the field holds
// and what, if anything, the owner is told.
export interface ImeState {
  text: string;
  composing: boolean;
}

export type ImeEvent =
  | { kind: 'change'; text: string }
  | { kind: 'compositionStart' }
  | { kind: 'compositionEnd'; text: string }
  | { kind: 'blur'; text: string; value: string }
  | { kind: 'outside'; value: string };

export function imeStep(state: ImeState, event: ImeEvent): { state: ImeState; emit?: string } {
  switch (event.kind) {
    case 'change':
      return state.composing ? { state: { ...state, text: event.text } } : { state: { ...state, text: event.text }, emit: event.text };
    case 'compositionStart':
      return { state: { ...state, composing: true } };
    case 'compositionEnd':
      return { state: { text: event.text, composing: false }, emit: event.text };
    case 'blur':
      return event.text !== event.value ? { state, emit: event.text } : { state };
    case 'outside':
      return state.composing ? { state } : { state: { ...state, text: event.value } };
  }
}
