// The contract between the canvas and the symbol drawings: what a drawing receives, the table the
// symbol library fills, and the default size of a type. The canvas never imports symbols/; the
// application hands it the filled registry.
import type { ComponentType } from 'react';

import type { NormalizedValue } from '../polling/tagValues';
import type { CanvasTheme } from './runtime/themeAdapt';

// A write refused (burst limit, no address), cancelled at approval or failed did not happen.
export type ControlOutcome = 'written' | 'not-written';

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
  // Resolves with whether the write went out; callers may ignore it.
  onControl: (componentType: string, tagId: string, value: unknown, component: Component) => Promise<ControlOutcome>;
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

// A drawing in the HTML layer over the canvas: the canvas keeps a transparent hit box of the
// component's size and places this element over it in a box of the same size (w x h canvas units),
// moved, zoomed and turned with it. The element fills the box (an SVG with a viewBox scales itself).
export interface HtmlSymbolProps {
  inputs: SymbolInputs;
  // The component's disable condition holds (monitoring): the drawing takes no clicks.
  disabled: boolean;
}

export interface HtmlSymbolOptions extends SymbolOptions {
  // Who takes pointer input in monitoring mode: the drawing itself (buttons, panels with their own
  // controls), or the canvas under it (views that only show). In edit mode the canvas always does.
  pointer?: 'drawing' | 'canvas';
  // A canvas drawing under the HTML one (a look the HTML drawing leaves to the canvas, such as
  // its edit-mode face); none by default, the canvas then keeps only the hit box.
  canvas?: SymbolRenderer;
}

export interface HtmlSymbol {
  component: ComponentType<HtmlSymbolProps>;
  pointer: 'drawing' | 'canvas';
}

export interface SymbolRegistry<Node = unknown> {
  registerSymbol(type: string, renderer: SymbolRenderer<Node>, options?: SymbolOptions): void;
  registerHtmlSymbol(type: string, component: ComponentType<HtmlSymbolProps>, options?: HtmlSymbolOptions): void;
  // The HTML drawing of a type, or undefined when the canvas draws it.
  lookupHtml(type: string): HtmlSymbol | undefined;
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
  const html = new Map<string, HtmlSymbol>();
  const ownHitArea = new Set<string>();
  return {
    registerSymbol(type, renderer, options) {
      renderers.set(type, renderer);
      html.delete(type);
      if (options?.ownCaption) ownCaption.add(type);
      else ownCaption.delete(type);
      if (options?.ownHitArea) ownHitArea.add(type);
      else ownHitArea.delete(type);
    },
    drawsOwnHitArea(type) {
      return ownHitArea.has(type) && renderers.has(type);
    },
    registerHtmlSymbol(type, component, options) {
      // On the canvas it is only its hit box: the HTML layer draws it.
      this.registerSymbol(type, (options?.canvas as SymbolRenderer<Node> | undefined) ?? (() => null), options);
      html.set(type, { component, pointer: options?.pointer ?? 'drawing' });
    },
    lookupHtml(type) {
      return html.get(type);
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
