// The wire sheet's block vocabulary: every block type with its category, label, header colour
// and pins, in palette order. The same file tells which types the back end's logic engine
// evaluates; the others act only in the front-end runtime and write nothing in the engine.
import data from './blocks.json';

export type BlockCategory = (typeof data.categories)[number];

export interface BlockType {
  type: string;
  category: string;
  label: string;
  inputs: readonly string[];
  outputs: readonly string[];
  engine: boolean;
  color: string;
}

export const kBlockCategories: readonly string[] = data.categories;
export const kBlockTypes: readonly BlockType[] = data.blocks;

const kByType = new Map(kBlockTypes.map((b) => [b.type, b]));

export const blockType = (type: string): BlockType | undefined => kByType.get(type);

// Categories whose blocks may replace their inputs by config.customInputs.
export const hasCustomInputs = (type: string) => {
  const category = kByType.get(type)?.category;
  return category === 'Math' || category === 'Logic';
};

// The palette's name of a type: its dictionary entry, else the catalogue label.
export function blockName(type: string, t: (key: string) => string): string {
  const key = `ws.block.${type}`;
  const text = t(key);
  return text && text !== key ? text : (kByType.get(type)?.label ?? type);
}

export interface PaletteGroup {
  category: string;
  blocks: BlockType[];
}

// Palette groups in order, filtered by a search over type, name and category (both the
// category key and its heading).
export function paletteGroups(query: string, t: (key: string) => string): PaletteGroup[] {
  const q = query.trim().toLowerCase();
  const matches = (b: BlockType) =>
    q === '' ||
    [b.type, b.label, blockName(b.type, t), b.category, t(`ws.cat.${b.category}`)].some((s) => s.toLowerCase().includes(q));
  return kBlockCategories
    .map((category) => ({ category, blocks: kBlockTypes.filter((b) => b.category === category && matches(b)) }))
    .filter((g) => g.blocks.length > 0);
}
