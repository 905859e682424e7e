// The icons a page can carry, and the icon a template's name suggests.

// In picker order; each label is the dictionary key "pageCreate.icon." + id.
export const kPageIconIds = [
  'LayoutTemplate',
  'Layout',
  'Activity',
  'Thermometer',
  'Droplets',
  'Wind',
  'Snowflake',
  'Leaf',
  'Zap',
  'Cpu',
  'Box',
] as const;

export type PageIconId = (typeof kPageIconIds)[number];

export const kDefaultPageIcon: PageIconId = 'LayoutTemplate';
export const kFolderIcon = 'Folder';
// The wizard's extra icon for operator panels.
export const kPanelIcon = 'Panel';

export function isPageIcon(icon: unknown): icon is PageIconId {
  return typeof icon === 'string' && (kPageIconIds as readonly string[]).includes(icon);
}

// A page is created with an icon of the list; anything else falls back to the default.
export function pageIconOrDefault(icon: unknown): PageIconId {
  return isPageIcon(icon) ? icon : kDefaultPageIcon;
}

// First match wins, in this order.
const kIconKeywords: ReadonlyArray<readonly [string, readonly string[]]> = [
  ['Droplets', ['수조', '펌프', '급배수', '배수']],
  ['Wind', ['공조', '급기', '배기', '바람', '환기', '외조']],
  ['Snowflake', ['냉동', '냉각', '냉방', '칠러']],
  ['Thermometer', ['난방', '온도', '급탕', '보일러', '열']],
  ['Zap', ['에너지', '전력']],
];

const kPanelKeywords = ['터치', '패널', '조작반'];

// withPanel: the wizard also knows operator panels, after the other keywords.
export function iconForName(name: string, withPanel = false): string {
  const text = name.toLowerCase();
  for (const [icon, words] of kIconKeywords) if (words.some((word) => text.includes(word))) return icon;
  if (withPanel && kPanelKeywords.some((word) => text.includes(word))) return kPanelIcon;
  return kDefaultPageIcon;
}
