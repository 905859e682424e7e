// The floating component list: entries grouped by type, their labels, the panel's place and the
// place of its context menus.
import type { ComponentRecord } from '../../model';

export type ListRow =
  | { kind: 'group'; type: string; count: number; collapsed: boolean }
  | { kind: 'entry'; component: ComponentRecord; grouped: boolean };

export interface TypeGroup {
  type: string;
  members: ComponentRecord[];
}

// Types in order of first appearance, each with its components in page order.
export function groupByType(components: readonly ComponentRecord[]): TypeGroup[] {
  const groups = new Map<string, ComponentRecord[]>();
  for (const c of components) {
    const members = groups.get(c.type);
    if (members) members.push(c);
    else groups.set(c.type, [c]);
  }
  return [...groups].map(([type, members]) => ({ type, members }));
}

// The ids in list order, collapsed members included (a range runs through them).
export function listOrder(components: readonly ComponentRecord[]): string[] {
  return groupByType(components).flatMap((g) => g.members.map((c) => c.id));
}

// The rows on screen: a type with one component shows it directly, otherwise a group row whose
// members follow unless it is collapsed.
export function listRows(components: readonly ComponentRecord[], collapsed: Readonly<Record<string, boolean>>): ListRow[] {
  return groupByType(components).flatMap((g): ListRow[] => {
    if (g.members.length === 1) return [{ kind: 'entry', component: g.members[0]!, grouped: false }];
    const shut = collapsed[g.type] === true;
    const head: ListRow = { kind: 'group', type: g.type, count: g.members.length, collapsed: shut };
    return shut ? [head] : [head, ...g.members.map((component): ListRow => ({ kind: 'entry', component, grouped: true }))];
  });
}

const nonEmpty = (v: unknown): v is string => typeof v === 'string' && v !== '';

// Label, else name, else text, else type.
export function entryLabel(c: ComponentRecord): string {
  return [c.label, c.name, c.text].find(nonEmpty) ?? c.type;
}

export type IconKind =
  | 'title'
  | 'text'
  | 'button'
  | 'label'
  | 'value'
  | 'symbolText'
  | 'rect'
  | 'roundRect'
  | 'circle'
  | 'ellipse'
  | 'pipe'
  | 'anglePipe'
  | 'teePipe'
  | 'arrow'
  | 'line'
  | 'image'
  | 'generic';

const kIcons: Readonly<Record<string, IconKind>> = {
  PageTitle: 'title',
  Text: 'text',
  Button: 'button',
  Label: 'label',
  ValueBox: 'value',
  SymbolText: 'symbolText',
  ShapeRect: 'rect',
  RoundRect: 'roundRect',
  ShapeCircle: 'circle',
  ShapeEllipse: 'ellipse',
  Pipe: 'pipe',
  AnglePipe: 'anglePipe',
  TPipe: 'teePipe',
  Arrow: 'arrow',
  Line: 'line',
  Image: 'image',
};

export const iconKind = (type: string): IconKind => kIcons[type] ?? 'generic';

// The rename stores a changed, non-empty trimmed label; anything else changes nothing.
export function renamedLabel(component: ComponentRecord, typed: string): string | null {
  const label = typed.trim();
  return label !== '' && label !== entryLabel(component) ? label : null;
}

export interface Point {
  x: number;
  y: number;
}
export interface Size {
  width: number;
  height: number;
}

export const kListMargin = { right: 240, top: 80 } as const;
export const kEntryMenu: Size = { width: 160, height: 90 };
export const kGroupMenu: Size = { width: 160, height: 50 };
export const kMenuEdge = 8;

export function defaultListPosition(windowWidth: number): Point {
  return { x: Math.max(0, windowWidth - kListMargin.right), y: kListMargin.top };
}

// A drag moves the panel freely except above the top edge.
export function draggedPosition(start: Point, from: Point, to: Point): Point {
  return { x: start.x + to.x - from.x, y: Math.max(0, start.y + to.y - from.y) };
}

// Opening again: a panel dragged off to the right comes back to its default place.
export function reopenedPosition(position: Point | null, windowWidth: number, panelWidth: number): Point | null {
  if (position && position.x + panelWidth > windowWidth) return null;
  return position;
}

// A context menu at the pointer, moved so that it stays 8 pixels inside the window.
export function menuPosition(at: Point, menu: Size, window: Size): Point {
  return {
    x: Math.max(kMenuEdge, Math.min(at.x, window.width - menu.width - kMenuEdge)),
    y: Math.max(kMenuEdge, Math.min(at.y, window.height - menu.height - kMenuEdge)),
  };
}
