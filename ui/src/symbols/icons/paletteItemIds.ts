// The ids the palette icons must cover: every built-in item of the vocabulary's groups and the
// tiles of the pseudo-items' menus, once each, in palette order.
import { kPseudoMembers } from '../../canvas/tools/palette/paletteCatalogue';
import { groupItems } from '../vocabulary';

export const kPaletteGroupItems = groupItems();

export const kPaletteIconTypes: readonly string[] = [
  ...new Set([...Object.values(kPaletteGroupItems).flat(), ...Object.values(kPseudoMembers).flat()]),
];
