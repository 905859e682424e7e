// The contract between the canvas and the symbol drawings: what a drawing receives, the table the
// symbol library fills, and the default size of a type. The canvas never imports symbols/; the
// application hands it the filled registry.
import type { ComponentType } from 'react';

import type { NormalizedValue } from '../polling/tagValues';
import type { CanvasTheme } from './runtime/themeAdapt';
import type { PaletteGroupKey } from './tools/palette/paletteCatalogue';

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

// What the rest of the front end takes a type for. Each symbol family declares the roles of its
// own types; the canvas and the property editor ask for a role and never list type names.
export type SymbolRole =
  // Drawn by the canvas itself, never looked up.
  | 'canvasLine'
  // A pipe drawn as a line between points: it gives no snap guides and lines do not snap to it.
  | 'pipeLine'
  // A plain line: moved like a pipe (past the canvas edge, snapping to other edges with Alt).
  | 'edgeSnapLine'
  // A pipe the pipe tool draws: a click opens its editor, its stroke is thick.
  | 'drawnPipe'
  // A vertical resize scales the font size.
  | 'resizeScalesFont'
  // A vertical resize scales the stroke width.
  | 'resizeScalesStroke'
  // The page's title: left out when centring the view.
  | 'pageTitle'
  // A raster picture: it may be cropped and zoomed by a click.
  | 'picture'
  // Copies keep the label; other types take a numbered one.
  | 'sharedLabel'
  // Drawn once and never redrawn unless bound or animated.
  | 'staticDrawing'
  // The quick style toolbar offers the text fields.
  | 'toolbarText'
  // Rectangle, rounded rectangle, circle and ellipse.
  | 'basicShape'
  // Line, polyline and arrow.
  | 'strokeLine'
  // Theme adaptation: the text colour follows the theme.
  | 'themedText'
  // Theme adaptation: a black or missing fill and stroke turn white on dark.
  | 'themedShape'
  // Theme adaptation: a near-white background turns to dark glass.
  | 'themedPanel'
  // A switch: a click writes the opposite of its state.
  | 'switch'
  // A button whose click toggles or writes its given value.
  | 'toggleButton'
  // Takes clicks in monitoring even when bound to nothing.
  | 'clickable'
  // Shows the hand pointer in monitoring.
  | 'handCursor'
  // A tank: its main value is its level.
  | 'levelTank'
  // Shows 0 while edited (a fan does not spin under the pointer).
  | 'restsInEdit'
  // The property editor's texts, titles and labels.
  | 'text'
  // The property editor's buttons.
  | 'button'
  // A lamp of one colour, offered in the lamp colour choice (in this order).
  | 'colouredLamp'
  // A lamp: the property editor offers its on and off looks.
  | 'lamp'
  // A water tank: its value roles and tank fields.
  | 'waterTank'
  // A sensor: its unit and range fields.
  | 'sensor'
  // The fill colour is the button's background.
  | 'fillIsBackground'
  // The style preview shows no ON/OFF switch.
  | 'staticPreview'
  // A casing: only the style tab, with a stroke.
  | 'casing'
  // The property editor shows the behaviour and style tabs.
  | 'behaviorStyleTabs'
  // The property editor opens on the style tab.
  | 'styleTabFirst'
  // A machine whose caption the style tab edits.
  | 'captionedMachine'
  // Arcs, chords, pies and polygons: filled and with corner fields.
  | 'arcShape';

export type SymbolRoleTable = Readonly<Record<string, readonly SymbolRole[]>>;

// The first fields of a new component of a type, by how it was placed: dropped, or clicked onto the
// page while its palette item was armed. A type without one starts with an empty style.
export interface SymbolPlacement {
  // A palette variant placed as a component of another type (keeping its own size).
  placesAs?: string;
  drop?: (size: SymbolSize) => Record<string, unknown>;
  click?: (size: SymbolSize, t: (key: string) => string) => Record<string, unknown>;
}

export type SymbolPlacementTable = Readonly<Record<string, SymbolPlacement>>;

export interface SymbolRoles {
  hasRole(type: string, role: SymbolRole): boolean;
  // In declaration order.
  typesWithRole(role: SymbolRole): string[];
  placementOf(type: string): SymbolPlacement | undefined;
}

let installedRoles: SymbolRoles = { hasRole: () => false, typesWithRole: () => [], placementOf: () => undefined };

// The application installs its registry once at start; until then no type has a role.
export function installSymbolRoles(roles: SymbolRoles): void {
  installedRoles = roles;
}

export function hasRole(type: unknown, role: SymbolRole): boolean {
  return typeof type === 'string' && installedRoles.hasRole(type, role);
}

export function typesWithRole(role: SymbolRole): string[] {
  return installedRoles.typesWithRole(role);
}

export function placementOf(type: string): SymbolPlacement | undefined {
  return installedRoles.placementOf(type);
}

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

// A type's palette place: its group, after the group's built-in items.
export interface SymbolPaletteEntry {
  type: string;
  group: PaletteGroupKey;
}

// Everything the front end needs of one type, in one record: its drawing (on the canvas, or in the
// HTML layer over it), its default size, its roles and its palette place.
export interface SymbolDefinition<Node = unknown> {
  type: string;
  draw?: SymbolRenderer<Node>;
  html?: ComponentType<HtmlSymbolProps>;
  options?: HtmlSymbolOptions;
  size?: SymbolSize;
  roles?: readonly SymbolRole[];
  placement?: SymbolPlacement;
  palette?: { group: PaletteGroupKey };
}

export interface SymbolRegistry<Node = unknown> extends SymbolRoles {
  defineSymbol(definition: SymbolDefinition<Node>): void;
  // Types defined with a palette place, in definition order.
  paletteEntries(): SymbolPaletteEntry[];
  // Roles are declared apart from drawings: the canvas draws some types itself.
  declareRoles(type: string, roles: readonly SymbolRole[]): void;
  declarePlacement(type: string, placement: SymbolPlacement): void;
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
  const roles = new Map<string, ReadonlySet<SymbolRole>>();
  const definedSizes = new Map<string, SymbolSize>();
  const palette = new Map<string, SymbolPaletteEntry>();
  const placements = new Map<string, SymbolPlacement>();
  return {
    defineSymbol(d) {
      if (d.html) this.registerHtmlSymbol(d.type, d.html, d.options);
      else if (d.draw) this.registerSymbol(d.type, d.draw, d.options);
      this.declareRoles(d.type, d.roles ?? []);
      definedSizes.delete(d.type);
      if (d.size) definedSizes.set(d.type, { ...d.size });
      placements.delete(d.type);
      if (d.placement) placements.set(d.type, d.placement);
      palette.delete(d.type);
      if (d.palette) palette.set(d.type, { type: d.type, group: d.palette.group });
    },
    paletteEntries() {
      return [...palette.values()];
    },
    declareRoles(type, list) {
      roles.set(type, new Set(list));
    },
    hasRole(type, role) {
      return roles.get(type)?.has(role) === true;
    },
    declarePlacement(type, placement) {
      placements.set(type, placement);
    },
    placementOf(type) {
      return placements.get(type);
    },
    typesWithRole(role) {
      return [...roles].filter(([, held]) => held.has(role)).map(([type]) => type);
    },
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
      const defined = definedSizes.get(type);
      if (defined) return defined;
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
