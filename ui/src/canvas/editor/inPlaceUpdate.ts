// Live values written straight into the scene between component redraws: value texts, tank
// fills, lamps, table cells and the page's bypass elements. Returns whether anything changed, so
// the canvas redraws its layers once.
import { dynamicTextEntry, type DynamicTextEntry } from '../runtime/dynamicTexts';
import { bypassOn, formatValue, lampState, tankFill, withUnit } from '../runtime/valueDisplay';

// The part of a scene node this needs (a konva node satisfies it).
export interface SceneNodeLike {
  id(): string;
  getAttr(name: string): unknown;
  setAttrs(attrs: Record<string, unknown>): unknown;
}

export interface SceneLike {
  find(selector: string): ArrayLike<SceneNodeLike>;
}

export interface BypassElementLike {
  dataset: { ststag?: string; bypassAction?: string };
  style: { animationPlayState: string; visibility: string; opacity: string };
}

function text(value: unknown): string | undefined {
  return typeof value === 'string' && value.trim() !== '' ? value : undefined;
}

function num(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

// Sets only the attributes that differ; true when one did.
function apply(node: SceneNodeLike, attrs: Record<string, unknown>): boolean {
  const changed: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(attrs)) if (node.getAttr(key) !== value) changed[key] = value;
  if (Object.keys(changed).length === 0) return false;
  node.setAttrs(changed);
  return true;
}

export function dynamicTextValue(node: SceneNodeLike, entry: DynamicTextEntry | undefined, valueOf: (tagId: string) => unknown): string | undefined {
  const tagId = text(entry?.tagId) ?? text(node.getAttr('tagId'));
  if (tagId === undefined) return undefined;
  const decimals = entry?.decimals ?? node.getAttr('decimals');
  const unit = text(entry?.unitStr) ?? text(node.getAttr('unitStr'));
  return withUnit(formatValue(valueOf(tagId), decimals), unit);
}

const kTankParts = ['fill', 'surface', 'gauge', 'text'] as const;

// Tank parts carry their tag and the body's top and height (bodyY, bodyHeight).
function tankAttrs(part: (typeof kTankParts)[number], node: SceneNodeLike, value: unknown): Record<string, unknown> {
  const bodyY = num(node.getAttr('bodyY'), 0);
  const bodyHeight = num(node.getAttr('bodyHeight'), 0);
  const fill = tankFill(value, bodyY, bodyHeight);
  switch (part) {
    case 'fill':
      return { y: fill.fillY, height: fill.fillHeight };
    case 'surface':
      return { y: fill.fillY };
    case 'gauge':
      return { y: bodyY + bodyHeight - fill.fillHeight, height: fill.fillHeight };
    case 'text':
      return { text: fill.text };
  }
}

export function updateSceneInPlace(scene: SceneLike, valueOf: (tagId: string) => unknown, lookup: (nodeId: string) => DynamicTextEntry | undefined = dynamicTextEntry): boolean {
  let changed = false;
  for (const node of Array.from(scene.find('.dynamic-text'))) {
    const shown = dynamicTextValue(node, lookup(node.id()), valueOf);
    if (shown !== undefined) changed = apply(node, { text: shown }) || changed;
  }
  for (const part of kTankParts) {
    for (const node of Array.from(scene.find(`.dynamic-water-${part}`))) {
      const tagId = text(node.getAttr('tagId'));
      if (tagId !== undefined) changed = apply(node, tankAttrs(part, node, valueOf(tagId))) || changed;
    }
  }
  for (const node of Array.from(scene.find('.dynamic-lamp'))) {
    const tagId = text(node.getAttr('tagId'));
    if (tagId === undefined) continue;
    const lamp = lampState(valueOf(tagId));
    changed = apply(node, { fill: lamp.fill, shadowColor: lamp.glow ?? 'transparent', shadowBlur: lamp.glow ? 12 : 0, shadowEnabled: lamp.glow !== undefined }) || changed;
  }
  for (const node of Array.from(scene.find('.dynamic-table-text'))) {
    const tagId = text(node.getAttr('tagId'));
    if (tagId === undefined) continue;
    const raw = valueOf(tagId);
    changed = apply(node, { text: raw === undefined || raw === null ? '' : String(raw) }) || changed;
  }
  return changed;
}

// Page elements of class "scada-bypass": their tag switches an animation, the visibility or
// the opacity.
export function updateBypassElements(elements: ArrayLike<BypassElementLike>, valueOf: (tagId: string) => unknown): boolean {
  let changed = false;
  for (const element of Array.from(elements)) {
    const tagId = text(element.dataset.ststag);
    if (tagId === undefined) continue;
    const on = bypassOn(valueOf(tagId));
    const style = element.style;
    const set = (key: 'animationPlayState' | 'visibility' | 'opacity', value: string) => {
      if (style[key] === value) return;
      style[key] = value;
      changed = true;
    };
    switch (element.dataset.bypassAction) {
      case 'playState':
        set('animationPlayState', on ? 'running' : 'paused');
        break;
      case 'visibility':
        set('visibility', on ? 'visible' : 'hidden');
        break;
      case 'opacity':
        set('opacity', on ? '1' : '0.3');
        break;
      default:
        break;
    }
  }
  return changed;
}
