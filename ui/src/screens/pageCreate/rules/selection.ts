// Card selection of the creation dialog. In multiple mode a press toggles a card and a drag with
// the button held applies that same action to every card it enters.
import { kEmptyEntryId } from './templateEntries';

export type SelectAction = 'select' | 'deselect';

export function actionFor(selection: readonly string[], id: string): SelectAction {
  return selection.includes(id) ? 'deselect' : 'select';
}

// The empty page stands in when nothing is left.
export function applySelection(selection: readonly string[], id: string, action: SelectAction): string[] {
  if (action === 'select') return selection.includes(id) ? [...selection] : [...selection, id];
  const rest = selection.filter((chosen) => chosen !== id);
  return rest.length > 0 ? rest : [kEmptyEntryId];
}

// Leaving multiple mode keeps the first chosen card.
export function singleFrom(selection: readonly string[]): string[] {
  return [selection[0] ?? kEmptyEntryId];
}
