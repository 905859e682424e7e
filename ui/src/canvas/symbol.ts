// The contract between the canvas and the symbol drawings: what a drawing receives, the table the
// symbol library fills, and the default size of a type. The canvas never imports symbols/; the
// application hands it the filled registry.
import type { NormalizedValue } from '../polling/tagValues';
import type { CanvasTheme } from './runtime/themeAdapt';

export interface SymbolSize {
  w: number;
  h: number;
}

export interface SymbolInputs<Component = Record<string, unknown>> {
  w: number;
  h: number;
  comp: Component;
  val: NormalizedValue | undefined;
  val2: NormalizedValue | undefined;
  val3: NormalizedValue | undefined;
  val4: NormalizedValue | undefined;
  lvl: NormalizedValue | undefined;
  sts: NormalizedValue | undefined;
  temp: NormalizedValue | undefined;
  theme: CanvasTheme;
  isEditMode: boolean;
  effectiveLabel: string | undefined;
  getVal: (componentType: string, tagId: string) => NormalizedValue;
  getTagName: (tagId: string) => string | undefined;
  onControl: (componentType: string, tagId: string, value: unknown, component: Component) => void;
  zIndex: number;
  // Some bound tag of the component is stale (monitoring only).
  stale?: boolean;
  getTagUnit?: (tagId: string) => string | undefined;
  // Edit mode: the drawing asks for its component to take a new size (a text fitting its text).
  resizeComponent?: (componentId: string, size: SymbolSize) => void;
}

// A drawing is whatever node the scene library takes (a React element of the canvas library).
export type SymbolRenderer<Node = unknown> = (inputs: SymbolInputs) => Node | null | undefined;

// Drawn by the canvas itself, never looked up.
export const kLineLikeTypes = new Set(['Pipe', 'AnglePipe', 'TPipe', 'Polyline', 'Arrow', 'ConnectedPipe']);

export const kDefaultSymbolSize: SymbolSize = { w: 60, h: 60 };

// A drawing that writes the caption (effectiveLabel) itself; the canvas then writes none under it.
export interface SymbolOptions {
  ownCaption?: boolean;
  // The drawing's own listening nodes take the pointer; the canvas lays no hit box under it
  // (a frame that lets clicks inside it reach the components below).
  ownHitArea?: boolean;
}

export interface SymbolRegistry<Node = unknown> {
  registerSymbol(type: string, renderer: SymbolRenderer<Node>, options?: SymbolOptions): void;
  // The renderer of a type, or undefined: the canvas then draws its placeholder.
  lookup(type: string): SymbolRenderer<Node> | undefined;
  defaultSize(type: string): SymbolSize;
  drawsOwnCaption(type: string): boolean;
  drawsOwnHitArea(type: string): boolean;
  // Every type with a renderer, in registration order (read-only: the contact sheet lists them).
  registeredTypes(): string[];
}

export function createSymbolRegistry<Node = unknown>(sizes: Record<string, SymbolSize> = {}): SymbolRegistry<Node> {
  const renderers = new Map<string, SymbolRenderer<Node>>();
  const ownCaption = new Set<string>();
  const ownHitArea = new Set<string>();
  return {
    registerSymbol(type, renderer, options) {
      renderers.set(type, renderer);
      if (options?.ownCaption) ownCaption.add(type);
      else ownCaption.delete(type);
      if (options?.ownHitArea) ownHitArea.add(type);
      else ownHitArea.delete(type);
    },
    drawsOwnHitArea(type) {
      return ownHitArea.has(type) && renderers.has(type);
    },
    drawsOwnCaption(type) {
      return ownCaption.has(type) && renderers.has(type);
    },
    lookup(type) {
      return renderers.get(type);
    },
    defaultSize(type) {
      return Object.hasOwn(sizes, type) ? sizes[type]! : sizes.default ?? kDefaultSymbolSize;
    },
    registeredTypes() {
      return [...renderers.keys()];
    },
  };
}

// The placeholder of a type without a drawing: a slate box of the component's size with the type
// string centred in white.
export const kPlaceholderFill = '#64748b';
export const kPlaceholderText = '#ffffff';

// Value texts drawn by a symbol: give the text node the class name "dynamic-text" and an id, and
// register the tag it shows (with its unit and decimals). The canvas then writes new values into
// that node in place, at most once a second, without redrawing the symbol. The entry is dropped
// when the node leaves the scene; a symbol may drop it sooner with unregisterDynamicText.
// Tank parts (".dynamic-water-fill", "-surface", "-gauge", "-text"), lamps (".dynamic-lamp") and
// table cells (".dynamic-table-text") carry their tag as the node attribute tagId instead; tank
// parts also carry bodyY and bodyHeight.
export { registerDynamicText, unregisterDynamicText, type DynamicTextEntry } from './runtime/dynamicTexts';
